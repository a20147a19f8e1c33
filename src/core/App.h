// The application object: one per process, made from the "App" template before the first scene
// wakes and kept across every scene load. It carries the application-long managers.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace Quorvane {

class App : public engine::Component, public engine::SingleInstance<App> {
public:
    void Awake() override { TakeInstance(); }
    // Run by the engine before the first scene's components wake.
    static void Bootstrap();
};

} // namespace Quorvane
