// Fields that an editor would set live in components as private members. The scene builders (our
// editor) and the test fixtures set them; each component names them as friends with QV_WIRED.
#pragma once

namespace Quorvane::Scenes {
class SceneBuilder;
}
struct TestAccess;

#define QV_WIRED                                                                                             \
    friend class ::Quorvane::Scenes::SceneBuilder;                                                          \
    friend struct ::TestAccess;
