#pragma once
// Registers the module QuickFlux 1.0, the views' action dispatching: the singleton AppDispatcher
// (one per engine), AppListener with its Filter children, and ActionCreator, the base of the
// views' action creators. Once per process, before a view that imports it is loaded.

void registerQuickFluxTypes();
