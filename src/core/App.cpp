/*
 * Bootstrap adopts an App that already exists or builds one from the template, and throws
 * std::runtime_error if the template is missing or yields no App.
 */
#include "core/App.h"

#include <stdexcept>

namespace Quorvane {

void App::Bootstrap()
{
    engine::GameObject* appObject = nullptr;
    if (App* existing = engine::FindObjectOfType<App>(true)) appObject = existing->gameObject();
    if (!appObject) {
        const engine::Template* t = engine::Resources::Load("App");
        if (!t) throw std::runtime_error("The \"App\" template is missing from the built-in resources");
        appObject = engine::Instantiate(*t);
        App* app = appObject ? appObject->GetComponent<App>() : nullptr;
        if (!app) throw std::runtime_error("The \"App\" template did not make an application object");
        app->TakeInstance(); // its wake may be held back by a build in progress
    }
    // Both paths end here, so an App found already in place is kept too.
    engine::DontDestroyOnLoad(appObject);
}

} // namespace Quorvane
