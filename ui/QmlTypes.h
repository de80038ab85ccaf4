#pragma once
// Makes the program's C++ types known to QML, once, before the root view is loaded:
//   module PlatformInfo 1.0: the singleton PlatformInfo (the program-wide object)
//   module VelmoraUI 1.0:    ApplicationController, LocalizationController,
//                            SoftwareUpdateController, AuthController, AuthAccount,
//                            NotificationsController, NotifController, ConfigSyncController,
//                            MacroController, AlertsController
//   and QMap<int,NotifController*> as a meta-type

void registerQmlTypes();
