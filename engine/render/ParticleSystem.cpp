/*
 * Simulates 2D particle emitters and turns their live particles into draw items or batched
 * triangles. Template JSON is parsed into a ParticleDescription, cached by name and copied onto a
 * component by ApplyTo. Awake hooks UpdateAll into the engine, and UpdateAll runs Simulate on the
 * active systems: particles age and move, collisions are reported, then new particles are born.
 * Drawing reads the same particle list without changing it. Particle positions are stored in the
 * simulation space chosen in the main settings, so birth, motion and drawing all have to get that
 * space from SimulationTransform.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureCache.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/services/JsonFieldReader.h"

namespace engine {

namespace {

using json = nlohmann::json;

// World units per second squared, pulling towards negative y. Each system scales it by its
// gravityModifier.
constexpr float Gravity = 9.81f;

// Never destroyed: objects still alive when the program ends unhook themselves from it.
std::vector<ParticleSystem*>& AllSystems()
{
    static auto* all = new std::vector<ParticleSystem*>();
    return *all;
}

// Keyed by the bare name given to Load, without folder or extension.
std::unordered_map<std::string, std::shared_ptr<const ParticleDescription>>& TemplateCache()
{
    static std::unordered_map<std::string, std::shared_ptr<const ParticleDescription>> cache;
    return cache;
}

// The soft dot, loaded once per asset root (a missing file is reported once, not every frame).
SpritePtr DefaultSprite()
{
    static std::string root;
    static bool tried = false;
    static SpritePtr dot;
    // A null result counts as an answer too: it is kept until the asset root changes, so callers
    // must cope with having no sprite.
    if (!tried || root != Assets::Root()) {
        tried = true;
        root = Assets::Root();
        dot = Sprites::Load("svg/fx/dot.svg");
    }
    return dot;
}

// Samples a transform at three points so that each particle costs a few multiplications instead of
// a transform call. With o (10, 20), ex (2, 0) and ey (0, 2), the point (3, 1) maps to (16, 22).
struct Affine {
    Vec2 o{0, 0}, ex{1, 0}, ey{0, 1};
    Vec2 operator()(Vec2 p) const { return o + ex * p.x + ey * p.y; }
    static Affine Of(const Transform& t)
    {
        Affine a;
        a.o = t.TransformPoint({0, 0});
        a.ex = t.TransformPoint({1, 0}) - a.o;
        a.ey = t.TransformPoint({0, 1}) - a.o;
        return a;
    }
};

// Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees)
{
    const float a = degrees * PI / 180.f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// ---- reading templates --------------------------------------------------------------------------

// Limits past which an effect stops being an effect and starts to stall the frame.
constexpr double MaxSeconds = 600;        // durations, lifetimes, burst times and intervals
constexpr double MaxCount = 10000;        // particles per burst or per second, as many as one system holds
constexpr std::int64_t MaxCycles = 10000; // repeats of one burst

// Adds ranges, written as one number or as [min, max], to the shared field checks. Code that
// follows a Fail call relies on it not returning, as it goes straight on to read the value that
// was just checked.
struct Reader : JsonFieldReader<ParticleTemplateError> {
    FloatRange Range(const json& v, const std::string& path, double hi = AssetNumberLimit) const
    {
        if (v.is_array()) {
            if (v.size() != 2) Fail(path, "expected a number or [min, max]");
            const float lo = NonNegative(v[0], path + "[0]", hi), top = NonNegative(v[1], path + "[1]", hi);
            // Equal ends pass, so [2, 2] is accepted and [3, 2] is refused.
            if (top < lo) Fail(path, "max is below min");
            return {lo, top};
        }
        return {NonNegative(v, path, hi)};
    }
};

// Builds the path of an array element for error messages: index 2 of emission.bursts becomes
// emission.bursts[2].
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

} // namespace

// ---- gradients and templates --------------------------------------------------------------------

Color Gradient::Evaluate(float t) const
{
    // White is the neutral answer, because the drawing code multiplies the particle's own colour
    // by this one.
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const GradientKey& a = keys[i];
        const GradientKey& b = keys[i + 1];
        // Needs keys sorted by time. With keys at 0.2 and 0.6, t = 0.3 lies a quarter of the way
        // between them. Two later keys sharing a time make a hard step: the strict comparison
        // passes over the pair that ends there, and the second key's colour takes over at once.
        if (t < b.time) {
            const float span = b.time - a.time;
            return Lerp(a.color, b.color, span > 0.f ? (t - a.time) / span : 0.f);
        }
    }
    return keys.back().color;
}

void ParticleDescription::ApplyTo(ParticleSystem& s) const
{
    // The struct copies below would overwrite these two scene references, which Parse never fills,
    // so they are saved first and put back. Only settings change here: live particles and the
    // emission clock stay as they are.
    const Ref<GameObject> custom = s.main.customSimulationSpace;
    const Ref<SpriteRenderer> spriteRenderer = s.shape.spriteRenderer;
    s.main = main;
    s.main.customSimulationSpace = custom;
    s.emission = emission;
    s.shape = shape;
    s.shape.spriteRenderer = spriteRenderer;
    s.colorOverLifetime = colorOverLifetime;
    s.sizeOverLifetime = sizeOverLifetime;
    s.renderer = renderer;
    s.collision = collision;
}

// Starts from a default description and overwrites only the fields the text contains, so whatever
// is left out keeps its default. Each object is checked against its list of keys before its fields
// are read.
ParticleDescription ParticleTemplates::Parse(const std::string& text, const std::string& source)
{
    const Reader r{{source, "effect"}};
    // With exceptions turned off, bad syntax comes back as a discarded value and can be reported
    // through Fail like the other template errors.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) r.Fail("", "not valid JSON");
    r.Keys(root, "", {"main", "emission", "shape", "colorOverLifetime", "sizeOverLifetime", "renderer", "collision"});
    ParticleDescription d;

    if (root.contains("main")) {
        const json& m = root["main"];
        r.Keys(m, "main", {"duration", "looping", "startLifetime", "startSpeed", "startSize", "startColor",
                           "gravityModifier", "simulationSpace", "maxParticles", "playOnAwake"});
        if (m.contains("duration")) d.main.duration = r.NonNegative(m["duration"], "main.duration", MaxSeconds);
        if (m.contains("looping")) d.main.looping = r.Bool(m["looping"], "main.looping");
        // Tests the final values, whether given or default. Simulate ends emission after one pass
        // when the duration is 0, so such a loop would never repeat.
        if (d.main.looping && d.main.duration <= 0.f) r.Fail("main.duration", "a looping effect needs a duration above 0");
        if (m.contains("startLifetime")) d.main.startLifetime = r.Range(m["startLifetime"], "main.startLifetime", MaxSeconds);
        if (m.contains("startSpeed")) d.main.startSpeed = r.Range(m["startSpeed"], "main.startSpeed");
        if (m.contains("startSize")) d.main.startSize = r.Range(m["startSize"], "main.startSize");
        if (m.contains("startColor")) {
            const json& c = m["startColor"];
            if (c.is_array()) {
                if (c.size() != 2) r.Fail("main.startColor", "expected a colour or two colours");
                d.main.startColor = {r.HexColor(c[0], "main.startColor[0]"), r.HexColor(c[1], "main.startColor[1]")};
            } else {
                d.main.startColor = ColorRange(r.HexColor(c, "main.startColor"));
            }
        }
        if (m.contains("gravityModifier")) d.main.gravityModifier = r.Number(m["gravityModifier"], "main.gravityModifier");
        if (m.contains("simulationSpace")) {
            const std::string s = r.Text(m["simulationSpace"], "main.simulationSpace");
            if (s == "local")
                d.main.simulationSpace = SimulationSpace::Local;
            else if (s == "world")
                d.main.simulationSpace = SimulationSpace::World;
            else if (s == "custom")
                d.main.simulationSpace = SimulationSpace::Custom;
            else
                r.Fail("main.simulationSpace", "expected local, world or custom");
        }
        // The lower limit is 1 because EmitOne refuses a birth once the particle count has reached
        // maxParticles; with 0 nothing would ever appear.
        if (m.contains("maxParticles")) {
            d.main.maxParticles =
                static_cast<int>(r.Integer(m["maxParticles"], "main.maxParticles", 1, static_cast<std::int64_t>(MaxCount)));
        }
        if (m.contains("playOnAwake")) d.main.playOnAwake = r.Bool(m["playOnAwake"], "main.playOnAwake");
    }

    if (root.contains("emission")) {
        const json& e = root["emission"];
        r.Keys(e, "emission", {"enabled", "rateOverTime", "bursts"});
        if (e.contains("enabled")) d.emission.enabled = r.Bool(e["enabled"], "emission.enabled");
        if (e.contains("rateOverTime")) d.emission.rateOverTime = r.Range(e["rateOverTime"], "emission.rateOverTime", MaxCount);
        if (e.contains("bursts")) {
            const json& b = e["bursts"];
            if (!b.is_array()) r.Fail("emission.bursts", "expected an array");
            for (size_t i = 0; i < b.size(); ++i) {
                const std::string bp = At("emission.bursts", i);
                r.Keys(b[i], bp, {"time", "count", "cycles", "interval"});
                ParticleBurst burst;
                if (b[i].contains("time")) burst.time = r.NonNegative(b[i]["time"], bp + ".time", MaxSeconds);
                // Must come before the read below, since indexing a const JSON object requires the
                // key to exist.
                if (!b[i].contains("count")) r.Fail(bp + ".count", "missing");
                burst.count = r.Range(b[i]["count"], bp + ".count", MaxCount);
                // Zero and negative values are let through on purpose of meaning: EmitBursts takes
                // them as a burst that repeats without a fixed count.
                if (b[i].contains("cycles"))
                    burst.cycles = static_cast<int>(r.Integer(b[i]["cycles"], bp + ".cycles", -MaxCycles, MaxCycles));
                if (b[i].contains("interval")) burst.interval = r.NonNegative(b[i]["interval"], bp + ".interval", MaxSeconds);
                d.emission.bursts.push_back(burst);
            }
        }
    }

    if (root.contains("shape")) {
        const json& s = root["shape"];
        r.Keys(s, "shape", {"enabled", "type", "radius", "radiusThickness"});
        if (s.contains("enabled")) d.shape.enabled = r.Bool(s["enabled"], "shape.enabled");
        if (s.contains("type")) {
            const std::string t = r.Text(s["type"], "shape.type");
            if (t == "circle")
                d.shape.shapeType = ParticleShapeType::Circle;
            else if (t == "sprite")
                d.shape.shapeType = ParticleShapeType::Sprite;
            else
                r.Fail("shape.type", "expected circle or sprite");
        }
        if (s.contains("radius")) d.shape.radius = r.NonNegative(s["radius"], "shape.radius");
        if (s.contains("radiusThickness")) {
            d.shape.radiusThickness = r.NonNegative(s["radiusThickness"], "shape.radiusThickness");
            if (d.shape.radiusThickness > 1.f) r.Fail("shape.radiusThickness", "expected 0 to 1");
        }
    }

    if (root.contains("colorOverLifetime")) {
        const json& g = root["colorOverLifetime"];
        // Listing the section is what switches the module on, so an empty array is refused rather
        // than read as off.
        if (!g.is_array() || g.empty() || g.size() > 8) r.Fail("colorOverLifetime", "expected 1 to 8 keys");
        d.colorOverLifetime.enabled = true;
        for (size_t i = 0; i < g.size(); ++i) {
            const std::string kp = At("colorOverLifetime", i);
            r.Keys(g[i], kp, {"t", "color"});
            if (!g[i].contains("t")) r.Fail(kp + ".t", "missing");
            if (!g[i].contains("color")) r.Fail(kp + ".color", "missing");
            GradientKey k;
            k.time = r.NonNegative(g[i]["t"], kp + ".t");
            if (k.time > 1.f) r.Fail(kp + ".t", "expected 0 to 1");
            // Evaluate takes the first pair whose end lies after t and so depends on this order.
            // Equal times are allowed and give a hard colour step.
            if (!d.colorOverLifetime.color.keys.empty() && k.time < d.colorOverLifetime.color.keys.back().time)
                r.Fail(kp + ".t", "keys must be in time order");
            k.color = r.HexColor(g[i]["color"], kp + ".color");
            d.colorOverLifetime.color.keys.push_back(k);
        }
    }

    if (root.contains("sizeOverLifetime")) {
        const json& s = root["sizeOverLifetime"];
        r.Keys(s, "sizeOverLifetime", {"start", "end"});
        d.sizeOverLifetime.enabled = true;
        if (s.contains("start")) d.sizeOverLifetime.start = r.NonNegative(s["start"], "sizeOverLifetime.start");
        if (s.contains("end")) d.sizeOverLifetime.end = r.NonNegative(s["end"], "sizeOverLifetime.end");
    }

    if (root.contains("renderer")) {
        const json& s = root["renderer"];
        r.Keys(s, "renderer", {"sprite", "blend", "sortingLayer", "sortingOrder"});
        if (s.contains("sprite")) {
            const std::string picture = r.Picture(s["sprite"], "renderer.sprite");
            // Loaded while parsing, so a missing picture fails the template. Left until drawing, a
            // null sprite would be silently replaced by the default dot.
            d.renderer.sprite = Sprites::Load(picture);
            if (!d.renderer.sprite) r.Fail("renderer.sprite", "cannot load the picture " + picture);
        }
        if (s.contains("blend")) {
            const std::string b = r.Text(s["blend"], "renderer.blend");
            if (b == "alpha")
                d.renderer.blend = BlendMode::Alpha;
            else if (b == "additive")
                d.renderer.blend = BlendMode::Additive;
            else
                r.Fail("renderer.blend", "expected alpha or additive");
        }
        if (s.contains("sortingLayer")) d.renderer.sortingLayerName = r.Text(s["sortingLayer"], "renderer.sortingLayer");
        if (s.contains("sortingOrder")) {
            // The type is checked first because get<int> would quietly cut 1.5 down to 1. Negative
            // orders are accepted.
            if (!s["sortingOrder"].is_number_integer()) r.Fail("renderer.sortingOrder", "expected a whole number");
            d.renderer.sortingOrder = s["sortingOrder"].get<int>();
        }
    }
    if (root.contains("collision")) {
        const json& c = root["collision"];
        r.Keys(c, "collision", {"enabled"});
        // Writing the section is enough to turn collisions on, even as an empty object; only an
        // explicit false keeps them off.
        d.collision.enabled = c.contains("enabled") ? r.Bool(c["enabled"], "collision.enabled") : true;
    }
    return d;
}

// A cached name is answered without touching the file. The entry is stored only after Parse has
// succeeded, so a failed load leaves nothing behind and the next call reads the file again.
std::shared_ptr<const ParticleDescription> ParticleTemplates::Load(const std::string& name)
{
    auto& cache = TemplateCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string file = "particles/" + name + ".json";
    std::string text;
    if (!Assets::ReadText(file, text)) throw ParticleTemplateError(file + ": cannot read the file");
    auto d = std::make_shared<const ParticleDescription>(Parse(text, file));
    cache[name] = d;
    return d;
}

// Drops only the cache's own references: descriptions already handed out stay alive with their
// holders, and the next Load of a name reads its file afresh.
void ParticleTemplates::ClearCache() { TemplateCache().clear(); }

// ---- the component ------------------------------------------------------------------------------

ParticleSystem::ParticleSystem() : _rng(0x9E3779B97F4A7C15ull ^ (InstanceId() * 0xBF58476D1CE4E5B9ull))
{
    // Being listed is not enough to be stepped: UpdateAll passes over inactive systems, and it is
    // Awake that hooks it into the engine.
    AllSystems().push_back(this);
}

ParticleSystem::~ParticleSystem()
{
    auto& all = AllSystems();
    auto it = std::find(all.begin(), all.end(), this);
    // The slot is emptied rather than erased because a collision handler may destroy a system
    // while UpdateAll walks this list by index; erasing would shift the later systems and one
    // would miss its step.
    if (it != all.end()) *it = nullptr; // compacted by the next UpdateAll
}

// Returns a value in [0, 1). The top 24 bits of the product are divided by 2^24, which a float
// holds exactly, so the largest result is 16777215 / 16777216 and 1 is never reached. The state
// has to be non-zero, since the shifts would keep a zero at zero.
float ParticleSystem::Random01()
{
    // xorshift64*: small, fast and good enough for sparks.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    const std::uint64_t x = _rng * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

// A constant range uses up no random number, so turning a setting into a range changes the values
// drawn after it.
float ParticleSystem::Sample(const FloatRange& r) { return r.IsConstant() ? r.min : Lerp(r.min, r.max, Random01()); }

void ParticleSystem::Play()
{
    // Only a system that is still emitting ignores the call. A one-shot whose emission has ended
    // while its particles still fly starts over from time 0 and keeps those particles.
    if (_playing && _emitting) return;
    _playing = true;
    _emitting = true;
    _time = 0.0;
    _rateCarry = 0.0;
    _rateDrawn = false;
    _particles.reserve(static_cast<size_t>(std::max(0, main.maxParticles)));
}

// Without clear, the live particles fly on and die of age, because UpdateAll steps a system
// whether or not it is playing.
void ParticleSystem::Stop(bool clear)
{
    _playing = false;
    _emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count)
{
    // Emit also works on a system that was never played, so the space Play would have reserved may
    // still be missing.
    if (_particles.capacity() < static_cast<size_t>(std::max(0, main.maxParticles)))
        _particles.reserve(static_cast<size_t>(main.maxParticles));
    // Never more tries than there is room: a full system would only spin.
    const int room = main.maxParticles - static_cast<int>(_particles.size());
    // With maxParticles 100 and 95 alive, Emit(20) makes 5 tries. A negative count or no room
    // makes none.
    for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

// Null means that particles live in world coordinates, which is also the fallback for a custom
// space without an object. Stored positions are not converted when the answer changes, so
// switching the space under live particles makes them jump.
const Transform* ParticleSystem::SimulationTransform() const
{
    switch (main.simulationSpace) {
    case SimulationSpace::Local: return &transform();
    case SimulationSpace::World: return nullptr;
    case SimulationSpace::Custom: {
        GameObject* g = main.customSimulationSpace.Get();
        return g ? &g->transform() : nullptr;
    }
    }
    return nullptr;
}

void ParticleSystem::EmitOne()
{
    if (static_cast<int>(_particles.size()) >= main.maxParticles) return;
    const float lifetime = Sample(main.startLifetime);
    // Written as a negation so that NaN is refused along with zero. The try is used up and not
    // repeated.
    if (!(lifetime > 0.f)) return;

    // Birth place and direction, in the emitter's space or in the world.
    Vec2 pos{0, 0}, dir{1, 0};
    bool inWorld = false;
    const float angle = Random01() * 2.f * PI;
    // Every particle gets a random direction. On a circle the birth place lies along the same
    // direction, so particles fly outwards; with no shape they all start at the emitter's origin.
    dir = {std::cos(angle), std::sin(angle)};
    if (shape.enabled && shape.shapeType == ParticleShapeType::Circle) {
        const float thickness = Clamp01(shape.radiusThickness);
        // A thickness of 0 puts every birth on the rim, and 1 fills the disc. The square root
        // keeps the filling even: a draw of 0.25 gives half the radius, the circle that holds a
        // quarter of the area. At thickness 0.5 the same draw gives 0.75 of the radius.
        const float r = shape.radius * Lerp(1.f, std::sqrt(Random01()), thickness);
        pos = dir * r;
    } else if (shape.enabled && shape.shapeType == ParticleShapeType::Sprite) {
        // The assigned renderer comes first, then one on this object. If neither has a sprite, the
        // particle is born at the emitter's origin.
        SpriteRenderer* sr = shape.spriteRenderer.Get();
        if (!sr) sr = GetComponent<SpriteRenderer>();
        if (sr && sr->sprite) {
            const Vec2 size = sr->DrawnSize();
            const Vec2 piv = sr->sprite->Pivot;
            // Measured from the pivot: a 2 by 4 sprite with a centred pivot gives x from -1 to 1
            // and y from -2 to 2. The renderer's own transform then places the point, which is why
            // it is already in the world.
            const Vec2 local{(Random01() - piv.x) * size.x, (Random01() - piv.y) * size.y};
            pos = sr->transform().TransformPoint(local);
            inWorld = true;
        }
    }

    const Transform* space = SimulationTransform();
    const Transform& self = transform();
    Vec2 simPos, simDir;
    // In local space an emitter-relative birth needs no conversion; every other case goes through
    // the world. Directions are only rotated, never scaled, so startSpeed counts in units of the
    // simulation space whatever the emitter's scale.
    if (space == &self) {
        simPos = inWorld ? self.InverseTransformPoint(pos) : pos;
        simDir = inWorld ? Rotate(dir, -self.rotation()) : dir;
    } else {
        const Vec2 world = inWorld ? pos : self.TransformPoint(pos);
        const Vec2 worldDir = inWorld ? dir : Rotate(dir, self.rotation());
        simPos = space ? space->InverseTransformPoint(world) : world;
        simDir = space ? Rotate(worldDir, -space->rotation()) : worldDir;
    }

    Particle p;
    p.position = simPos;
    p.velocity = simDir * Sample(main.startSpeed);
    p.age = 0.f;
    p.lifetime = lifetime;
    p.size = Sample(main.startSize);
    const ColorRange& c = main.startColor;
    // One random number drives all the channels together, so the result lies on the blend between
    // the two colours and never mixes them channel by channel.
    p.color = c.min == c.max ? c.min : Lerp(c.min, c.max, Random01());
    _particles.push_back(p);
}

void ParticleSystem::EmitBursts(double from, double to, bool inclusiveEnd)
{
    // No state is kept per burst: the firing times are worked out again on each call, and those
    // inside the window fire. The window is [from, to), so a burst on the border of two steps
    // fires only in the second. On the last step of a pass the end counts as well, so a burst
    // timed exactly at the duration is not lost.
    for (const ParticleBurst& b : emission.bursts) {
        const bool endless = b.cycles <= 0;
        // Without an interval an endless burst fires once, as all its repeats would fall on the
        // same instant. The large count is only a ceiling; the loop leaves as soon as a firing
        // time passes the window.
        const int cycles = endless ? (b.interval > 0.f ? 1 << 20 : 1) : b.cycles;
        for (int k = 0; k < cycles; ++k) {
            // Time 0.5, interval 0.2 and 3 cycles fire at 0.5, 0.7 and 0.9. With interval 0 all
            // three fire together.
            const double t = static_cast<double>(b.time) + static_cast<double>(k) * b.interval;
            if (t >= to && !(inclusiveEnd && t <= to)) break;
            if (endless && t > main.duration) break;
            if (t >= from) Emit(static_cast<int>(std::lround(Sample(b.count))));
        }
    }
}

void ParticleSystem::Simulate(float dt)
{
    // Zero, negative and NaN steps change nothing, so a burst at time 0 waits for the first step
    // in which time passes.
    if (!(dt > 0.f)) return;

    // Ageing and motion. Gravity points down the world, seen from the simulation space.
    const Transform* space = SimulationTransform();
    // Turned back by the space's rotation so that particles still fall down the world. In a space
    // turned by 90 degrees, the pull (0, -9.81) becomes (-9.81, 0).
    const Vec2 gravity = Rotate({0.f, -Gravity * main.gravityModifier}, space ? -space->rotation() : 0.f);
    // Colliders are gathered once per step; most emitters do not collide and skip all of this.
    thread_local std::vector<Collider2D*> colliders;
    // The buffer is reused between steps, but its raw pointers serve only the loop below, which
    // finishes before a handler can run and destroy a collider.
    colliders.clear();
    if (collision.enabled)
        for (Collider2D* c : Physics2D::All())
            if (c && c->isActiveAndEnabled()) colliders.push_back(c);
    // The index advances only past survivors: removal moves the last particle into this slot, and
    // that one has not been stepped yet.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        bool dies = p.age >= p.lifetime;
        if (!dies) {
            const Vec2 before = p.position;
            // Velocity changes before position, so a particle at rest already moves in its first
            // step: with dt 0.1 and full gravity it reaches -0.981 and drops 0.0981.
            p.velocity = p.velocity + gravity * dt;
            p.position = p.position + p.velocity * dt;
            if (!colliders.empty()) {
                // Colliders are tested in world coordinates, so both ends of the move are
                // converted first.
                const Vec2 from = space ? space->TransformPoint(before) : before;
                const Vec2 to = space ? space->TransformPoint(p.position) : p.position;
                for (Collider2D* c : colliders) {
                    // A hit is a move that starts outside and ends inside, so a particle born
                    // within a collider can leave it unharmed. The first collider in the list that
                    // matches takes the particle, and the others are not told.
                    if (c->OverlapPoint(from) || !c->OverlapPoint(to)) continue;
                    _hits.emplace_back(c->gameObject());
                    dies = true;
                    break;
                }
            }
        }
        if (dies) {
            p = _particles.back(); // order is not kept; nothing relies on it
            _particles.pop_back();
            continue;
        }
        ++i;
    }
    if (!_hits.empty()) {
        // Told after the step: a handler may destroy things, this emitter included.
        const std::vector<Ref<GameObject>> hits = std::move(_hits);
        // A moved-from vector may hold anything, and the next step must start with no hits.
        _hits.clear();
        // Checked before each object and each handler, because any callback may destroy this
        // emitter. The hits sit in a local vector, so the loop can finish without touching
        // members, and the function returns before emission if the emitter is gone.
        const Ref<ParticleSystem> self(this);
        for (size_t h = 0; h < hits.size(); ++h) {
            GameObject* g = hits[h].Get();
            if (!g || !self) continue;
            bool seen = false; // one report per object per step
            for (size_t k = 0; k < h; ++k) seen = seen || hits[k].Get() == g;
            if (seen) continue;
            for (auto* handler : g->GetComponents<IParticleCollisionHandler>())
                if (auto* comp = dynamic_cast<Component*>(handler); comp && comp->isActiveAndEnabled() && self)
                    handler->OnParticleCollision(*this);
        }
        if (!self) return;
    }

    // Births come after motion, so a new particle is first drawn at its birth place with age 0.
    if (_emitting) {
        // The rate is drawn once and held for the pass. _rateFrom remembers the range it came
        // from, so an edit to the setting while running takes effect in the next step.
        if (!_rateDrawn || !(emission.rateOverTime == _rateFrom)) {
            _rate = Sample(emission.rateOverTime);
            _rateFrom = emission.rateOverTime;
            _rateDrawn = true;
        }
        double prev = _time;
        _time += dt;
        const double duration = std::max(0.f, main.duration);
        // A step can cross the end of a pass. With duration 1, time 0.9 and dt 0.3, the first
        // round emits for 0.9 to 1 and the second for 0 to 0.2. The limit bounds the work when a
        // step is much longer than the duration.
        for (int pass = 0; pass < 8; ++pass) {
            const bool ends = _time >= duration;
            const double until = ends ? duration : _time;
            if (emission.enabled) {
                // Fractions carry over between steps: at rate 25 and dt 0.1 the sum is 2.5, so 2
                // are born and 0.5 stays, and the next step reaches 3. The tiny addition lets a
                // sum that rounding left just under a whole number count as whole.
                _rateCarry += static_cast<double>(_rate) * (until - prev);
                const double whole = std::floor(_rateCarry + 1e-9);
                if (whole >= 1.0) {
                    _rateCarry -= whole;
                    Emit(static_cast<int>(whole));
                }
                EmitBursts(prev, until, ends);
            }
            if (!ends) break;
            // A one-shot of duration 0 gets here in its first step, after its bursts at time 0
            // have fired.
            if (!main.looping || duration <= 0.0) {
                _emitting = false;
                break;
            }
            _time -= duration;
            prev = 0.0;
            _rate = Sample(emission.rateOverTime); // every pass draws its own rate
        }
    }
    // Emission ending is not the end of playing: the system counts as playing until its last
    // particle has died.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

// Calls quad(corners, colour, pixelSize) for every visible particle, oldest first.
template <class Quad> void ParticleSystem::ForEachQuad(const Camera* camera, Quad&& quad)
{
    // Without a camera the map stays the identity, so world units are taken as pixels.
    Affine toScreen;
    if (camera) {
        toScreen.o = camera->WorldToScreenPoint({0, 0});
        toScreen.ex = camera->WorldToScreenPoint({1, 0}) - toScreen.o;
        toScreen.ey = camera->WorldToScreenPoint({0, 1}) - toScreen.o;
    }
    const Transform* space = SimulationTransform();
    const Affine toWorld = space ? Affine::Of(*space) : Affine{};
    // The mean of both axes keeps particles square in an unevenly scaled space: scales 2 and 4
    // give 3.
    const float spaceScale = space ? (toWorld.ex.Length() + toWorld.ey.Length()) * 0.5f : 1.f;
    // Quads stay upright in the simulation space's units, turned with the camera if it turns.
    const Vec2 ux = toScreen.ex, uy = toScreen.ey;
    const float pixelsPerUnit = (ux.Length() + uy.Length()) * 0.5f;

    for (const Particle& p : _particles) {
        const float life = p.lifetime > 0.f ? Clamp01(p.age / p.lifetime) : 1.f;
        Color col = p.color;
        if (colorOverLifetime.enabled) col = Multiply(col, colorOverLifetime.color.Evaluate(life));
        if (col.a <= 0.f) continue;
        float size = p.size * spaceScale;
        if (sizeOverLifetime.enabled) size *= Lerp(sizeOverLifetime.start, sizeOverLifetime.end, life);
        if (!(size > 0.f)) continue;
        const Vec2 c = toScreen(toWorld(p.position));
        const float h = size * 0.5f;
        // The order is the one DrawItem::corners expects. With centre (100, 100), size 2 and 10
        // pixels per unit, the corners run (90, 90), (90, 110), (110, 110), (110, 90).
        const Vec2 corners[4] = {c - ux * h - uy * h, c - ux * h + uy * h, c + ux * h + uy * h, c + ux * h - uy * h};
        quad(corners, col, size * pixelsPerUnit);
    }
}

// Returns a member buffer that is refilled on each call, so the reference shows only the latest
// build. Its capacity follows that of the particle list, which avoids allocating again once warm.
const std::vector<DrawItem>& ParticleSystem::BuildDrawItems(const Camera* camera)
{
    _drawItems.clear();
    if (_particles.empty()) return _drawItems;
    if (_drawItems.capacity() < _particles.capacity()) _drawItems.reserve(_particles.capacity());
    const SpritePtr sprite = renderer.sprite ? renderer.sprite : DefaultSprite();
    ForEachQuad(camera, [&](const Vec2 (&corners)[4], Color col, float) {
        DrawItem d;
        d.kind = sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
        d.sprite = sprite;
        d.color = col;
        d.blend = renderer.blend;
        for (int k = 0; k < 4; ++k) d.corners[k] = corners[k];
        _drawItems.push_back(std::move(d));
    });
    return _drawItems;
}

// True means that made holds a new item for the caller to add. False covers two cases: nothing was
// visible, or the quads were joined to last and will be drawn with it.
bool ParticleSystem::AppendGeometry(DrawList& list, const Camera* camera, DrawItem* last, DrawItem& made)
{
    if (_particles.empty()) return false;
    const SpritePtr sprite = renderer.sprite ? renderer.sprite : DefaultSprite();
    const int base = static_cast<int>(list.vertices.size());
    // Joining needs the same sprite and blend, and last's ranges must end exactly where the list
    // ends; otherwise the longer range would take in another item's vertices. Batches without a
    // sprite are never joined, which also keeps particles out of line geometry.
    const bool join = last && last->kind == DrawItem::Kind::Geometry && last->sprite && last->sprite == sprite &&
                      last->blend == renderer.blend && last->firstVertex + last->vertexCount == base &&
                      last->firstIndex + last->indexCount == static_cast<int>(list.indices.size());
    DrawItem fresh;
    DrawItem& batch = join ? *last : fresh;
    if (!join) {
        batch.kind = DrawItem::Kind::Geometry;
        batch.sprite = sprite;
        batch.blend = renderer.blend;
        batch.firstVertex = base;
        batch.firstIndex = static_cast<int>(list.indices.size());
    }
    // Texture rows run top-down; the corners are bottom-left, top-left, top-right, bottom-right.
    static constexpr Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const int start = batch.vertexCount; // indices are relative to the batch's first vertex
    int added = 0;
    ForEachQuad(camera, [&](const Vec2 (&corners)[4], Color col, float pixels) {
        const int first = start + 4 * added;
        for (int k = 0; k < 4; ++k) list.vertices.push_back({corners[k], col, uv[k]});
        // Two triangles share the diagonal from bottom-left to top-right. Joined to a batch of 8
        // vertices, the first new quad gets 8, 9, 10 and 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + k);
        batch.fontPixels = std::max(batch.fontPixels, pixels);
        ++added;
    });
    // Updated only after the loop, as start has to stay the count from before this system's quads.
    // For a joined batch this extends the caller's item in place.
    batch.vertexCount += 4 * added;
    batch.indexCount += 6 * added;
    if (join || added == 0) return false;
    made = std::move(fresh);
    return true;
}

void ParticleSystem::Awake()
{
    InstallSystem();
    // Play emits nothing itself; the first particles appear in the next simulated step.
    if (main.playOnAwake) Play();
}

// ---- the system ---------------------------------------------------------------------------------

void ParticleSystem::InstallSystem()
{
    // Runs for every emitter that wakes, and the name check keeps it to one registration. A second
    // would step all systems twice per frame.
    if (Engine::HasSystem("particles")) return;
    Engine::AddSystem(Phase::AfterLateUpdate, "particles", [] { ParticleSystem::UpdateAll(Time::DeltaTime()); });
}

void ParticleSystem::UpdateAll(float dt)
{
    auto& all = AllSystems();
    // The only place where the list shrinks, and it happens before the loop so that indices hold
    // still during it.
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    // Fixed up front: a system created by a collision handler joins the end of the list and waits
    // for the next frame. Access by index also survives the vector growing in the meantime.
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem* s = all[i];
        if (s && s->isActiveAndEnabled()) s->Simulate(dt);
    }
}

} // namespace engine
