#pragma once
// Makes the program's QML modules known to the engine, once, before the root view is loaded; the
// one list of the program's module names, versions and type names, in the order they are
// registered:
//   PlatformInfo 1.0  PlatformInfo: the program-wide object as a singleton (never the engine's)
//   VelmoraApp 1.0    VelmoraThemesManager, Strings: singletons defined by the views' own files
//   VelmoraUI 1.0     the controllers and items the views create or receive, each under its
//                     class name (see QmlTypes.cpp for the order)
//   QuickFlux 1.0     AppDispatcher, AppListener, Filter, ActionCreator: the views' actions
//                     (ui/QuickFlux)
// Each registered class's pointer type is known to the meta-type system too, so that QML and
// queued signals carry pointers to it; so is QMap<int,NotifController*>, which the notification
// bar's controller sends its new items in.

void registerQmlTypes();
