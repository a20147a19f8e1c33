// Particle effects: an emitter component with the usual modules (main, emission, shape, colour and
// size over lifetime, renderer), and templates kept as data (assets/particles/*.json).
//
// Index: ranges and gradients · modules · ParticleDescription / ParticleTemplates (data) ·
//        ParticleSystem (the component) · the per-frame system.
//
// What a caller must know:
// - Simulation space: Local keeps particles in the emitter's own space (they follow it), World
//   leaves them where they were born, Custom keeps them in another object's space (a combatant's
//   sprites' parent, so the effect follows the combatant but not the emitter). Sizes, speeds and
//   gravity are in the units of that space (world units for World; pixels under an overlay canvas).
// - Emission runs for main.duration seconds of scaled time after Play (again and again when
//   looping): rateOverTime particles per second, plus bursts at their times. A range is sampled
//   once per pass for the rate, once per burst for its count. Bursts with cycles <= 0 repeat at
//   their interval for the whole duration.
// - isPlaying stays true after a non-looping effect stops emitting, until its last particle dies;
//   Stop() ends emission at once (isPlaying false) and, with clear, removes the particles.
// - The component plays on wake when main.playOnAwake is set (the default).
// - Randomness comes from the emitter's own generator, seeded from its identity: effects look
//   the same run after run and draw nothing from the game's shared generator.
// - Drawing: one textured quad per particle, the sprite of the renderer module or the soft dot
//   (svg/fx/dot.svg). Every particle's storage is reserved up to main.maxParticles, so a running
//   effect allocates nothing per frame.
//
// Template format (every module and field optional; times in seconds; a range is a number or
// [min, max]; a colour is "#RRGGBB" or "#RRGGBBAA"):
//   { "main": { "duration": 1, "looping": false, "startLifetime": [0.4, 0.8], "startSpeed": 2,
//               "startSize": [0.1, 0.2], "startColor": "#FFD27F" or ["#FFD27F", "#FF8040"],
//               "gravityModifier": 0.2, "simulationSpace": "local" | "world" | "custom",
//               "maxParticles": 200, "playOnAwake": true },
//     "emission": { "enabled": true, "rateOverTime": 10,
//                   "bursts": [ { "time": 0, "count": [10, 20], "cycles": 1, "interval": 0.1 } ] },
//     "shape": { "enabled": true, "type": "circle" | "sprite", "radius": 0.5, "radiusThickness": 1 },
//     "colorOverLifetime": [ { "t": 0, "color": "#FFFFFFFF" }, { "t": 1, "color": "#FFFFFF00" } ],
//     "sizeOverLifetime": { "start": 1, "end": 0 },
//     "renderer": { "sprite": "svg/fx/dot.svg", "blend": "alpha" | "additive",
//                   "sortingLayer": "FX", "sortingOrder": 0 },
//     "collision": { "enabled": true } }
//
// Collision: with the module enabled, a particle that moves from outside an active, enabled 2D
// collider to inside it has hit it: the particle dies and every enabled IParticleCollisionHandler
// on the collider's object hears of it once, after the step. A particle born inside a collider has
// not hit it.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Camera;
class ParticleSystem;

// A constant (min == max) or a random value between two constants.
struct FloatRange {
    float min = 0.f, max = 0.f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    constexpr bool IsConstant() const { return min == max; }
    constexpr bool operator==(const FloatRange&) const = default;
};

struct ColorRange {
    Color min = Color::White(), max = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(Color c) : min(c), max(c) {}
    constexpr ColorRange(Color a, Color b) : min(a), max(b) {}
};

struct GradientKey {
    float time = 0.f; // 0..1 of the particle's life
    Color color = Color::White();
};

// Colour and alpha keys together, linear between them; before the first key and after the last
// the end keys hold.
struct Gradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.f;
    FloatRange count{30.f};
    int cycles = 1;         // <= 0: repeat for the whole duration
    float interval = 0.01f; // between cycles
};

enum class SimulationSpace { Local, World, Custom };
enum class ParticleShapeType { Circle, Sprite };

struct ParticleMainModule {
    float duration = 5.f;
    bool looping = true;
    FloatRange startLifetime{5.f};
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    ColorRange startColor;
    float gravityModifier = 0.f; // times 9.81 units/s² downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Ref<GameObject> customSimulationSpace; // for Custom; none falls back to World
    int maxParticles = 1000;
    bool playOnAwake = true;
};

struct ParticleEmissionModule {
    bool enabled = true;
    FloatRange rateOverTime{10.f};
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Circle;
    float radius = 1.f;
    float radiusThickness = 1.f; // 1: anywhere in the disc, 0: on its edge
    // Sprite: particles start anywhere on this renderer's sprite rectangle, in random directions
    // (none: the emitter's own SpriteRenderer; without a sprite, the emitter's origin).
    Ref<SpriteRenderer> spriteRenderer;
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color; // multiplies the start colour
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.f, end = 0.f; // size multiplier at birth and at death, linear between
};

struct ParticleRendererModule {
    SpritePtr sprite; // none: the soft dot
    BlendMode blend = BlendMode::Alpha;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

struct ParticleCollisionModule {
    bool enabled = false;
};

// Told by an emitter whose particle has just hit one of this object's colliders.
class IParticleCollisionHandler {
public:
    virtual ~IParticleCollisionHandler() = default;
    virtual void OnParticleCollision(ParticleSystem& system) = 0;
};

// A particle template: every module but the scene references (custom space, sprite renderer).
struct ParticleDescription {
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleRendererModule renderer;
    ParticleCollisionModule collision;
    // Copies the modules onto the component; its scene references stay as they are.
    void ApplyTo(ParticleSystem& system) const;
};

// A template file that cannot be used; the message names the file and the field.
class ParticleTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ParticleTemplates {
public:
    // Reads particles/<name>.json through the asset root, once per name until ClearCache.
    static std::shared_ptr<const ParticleDescription> Load(const std::string& name);
    static ParticleDescription Parse(const std::string& jsonText, const std::string& source);
    static void ClearCache();
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec2 position; // in the simulation space
        Vec2 velocity;
        float age = 0.f, lifetime = 1.f, size = 1.f;
        Color color;
    };

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleRendererModule renderer;
    ParticleCollisionModule collision;

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts a pass from time 0 (a playing system goes on as it is); living particles stay.
    void Play();
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float time() const { return static_cast<float>(_time); }
    const std::vector<Particle>& particles() const { return _particles; }

    // One step of `dt` seconds: ageing, motion, then emission. The system calls it once per frame.
    void Simulate(float dt);
    // The particles as quads on the screen through `camera` (none: the world is screen pixels),
    // oldest first. The list is reused by the next call.
    const std::vector<DrawItem>& BuildDrawItems(const Camera* camera);
    // The same particles as one textured triangle list appended to `list` (one draw call for all of
    // them). When `last` is a batch of the same picture and blend whose vertices end the list, the
    // particles join it; otherwise they go into a new batch in `made`, and the call returns true.
    bool AppendGeometry(DrawList& list, const Camera* camera, DrawItem* last, DrawItem& made);

    void Awake() override;

    // Adds the per-frame system (Phase::AfterLateUpdate, "particles"); safe to call more than once.
    // The first emitter to wake installs it too.
    static void InstallSystem();
    static void UpdateAll(float dt);

private:
    float Random01();
    float Sample(const FloatRange& r);
    void EmitOne();
    void EmitBursts(double from, double to, bool inclusiveEnd);
    const Transform* SimulationTransform() const;
    template <class Quad> void ForEachQuad(const Camera* camera, Quad&& quad);

    std::vector<Particle> _particles;
    std::vector<DrawItem> _drawItems;
    std::vector<Ref<GameObject>> _hits; // objects hit in this step, told after it
    bool _playing = false, _emitting = false;
    double _time = 0.0;
    double _rateCarry = 0.0;
    float _rate = 0.f;
    FloatRange _rateFrom{-1.f}; // the range _rate was drawn from; a change draws again
    bool _rateDrawn = false;
    std::uint64_t _rng;
};

} // namespace engine
