/*
 * Keeps each source's voices on the game clock and passes them to the mixer when a device is open.
 * Start stamps a voice with the clock and a fresh ticket, Sound hands it to the device, and
 * isPlaying and time answer from the stamp alone. Sources enter themselves in one shared list,
 * through which DeviceOpened reaches loops that began in silence.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<AudioSource*>& LiveSources()
{
    // Allocated once and never freed, so a source destroyed during static teardown at exit can
    // still take itself off the list.
    static auto* l = new std::vector<AudioSource*>();
    return *l;
}
} // namespace

AudioSource::AudioSource()
{
    LiveSources().push_back(this);
}

AudioSource::~AudioSource()
{
    auto& l = LiveSources();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void AudioSource::DeviceOpened()
{
    for (AudioSource* s : LiveSources()) {
        // One-shots and main clips that do not loop stay silent after a late open, though the
        // clock still counts them as playing.
        if (!s->_hasMain || !s->_main.loop || s->_main.channel >= 0 || !s->_main.Alive(Time::GameTimeD())) continue;
        s->Sound(s->_main, s->time());
    }
}

bool AudioSource::Voice::Alive(double now) const
{
    if (!clip) return false;
    // A 2 s clip started at 10.0 is alive until just before 12.0. A loop of zero length is never
    // alive, which also keeps time() from dividing by zero in fmod.
    return loop ? clip->Length() > 0.f : now < start + clip->Length();
}

AudioSource::Voice AudioSource::Start(const AudioClipPtr& c, bool looping, float scale, bool streamed)
{
    Voice v;
    v.clip = c;
    v.start = Time::GameTimeD();
    v.loop = looping;
    v.scale = scale;
    v.streamed = streamed;
    v.ticket = AudioDevice::NewTicket();
    Sound(v, 0.0);
    return v;
}

void AudioSource::Sound(Voice& v, double fromSeconds) const
{
    if (!AudioDevice::IsOpen()) return;
    if (v.streamed) {
        // The stream has no channel; 0 marks it as heard, so a later open does not start it twice.
        if (AudioDevice::PlayMusic(v.clip->Music(), v.loop, _volume * v.scale, v.ticket, fromSeconds)) v.channel = 0;
    } else {
        v.channel = AudioDevice::Play(v.clip->Chunk(), v.loop, _volume * v.scale, v.ticket);
    }
}

void AudioSource::Halt(Voice& v)
{
    if (v.streamed)
        AudioDevice::HaltMusic(v.ticket);
    else
        AudioDevice::Halt(v.channel, v.ticket);
    // The blank voice has no clip, so it is not alive, and the reference to the old clip is let
    // go.
    v = Voice{};
}

void AudioSource::SetVolume(float v)
{
    // Each voice keeps its own scale apart from the source volume, so a fade preserves their
    // balance: volume 0.5 with a one-shot scale of 0.4 sends 0.2.
    _volume = Clamp01(v);
    if (_hasMain && _main.streamed)
        AudioDevice::SetMusicVolume(_main.ticket, _volume * _main.scale);
    else if (_hasMain)
        AudioDevice::SetVolume(_main.channel, _main.ticket, _volume * _main.scale);
    for (auto& s : _oneShots)
        AudioDevice::SetVolume(s.channel, s.ticket, _volume * s.scale);
}

void AudioSource::Play()
{
    // Halting comes before the checks, so Play() without a clip or on a disabled source still ends
    // the old main clip.
    if (_hasMain) Halt(_main);
    _hasMain = false;
    if (!clip || !isActiveAndEnabled()) return;
    _main = Start(clip, loop, 1.f, stream);
    _hasMain = true;
}

void AudioSource::Stop()
{
    if (_hasMain) Halt(_main);
    _hasMain = false;
    for (auto& s : _oneShots)
        Halt(s);
    _oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale)
{
    if (!oneShot || !isActiveAndEnabled()) return;
    double now = Time::GameTimeD();
    // Finished one-shots are dropped here, which keeps the list from growing while a source plays
    // on without a Stop().
    _oneShots.erase(
        std::remove_if(_oneShots.begin(), _oneShots.end(), [&](const Voice& v) { return !v.Alive(now); }),
        _oneShots.end());
    _oneShots.push_back(Start(oneShot, false, std::max(0.f, volumeScale), false));
}

bool AudioSource::isPlaying() const
{
    double now = Time::GameTimeD();
    if (_hasMain && _main.Alive(now)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const Voice& v) { return v.Alive(now); });
}

float AudioSource::time() const
{
    double now = Time::GameTimeD();
    if (!_hasMain || !_main.Alive(now)) return 0.f;
    double t = now - _main.start;
    // Seven and a half seconds into a 3 s loop the position is 1.5.
    if (_main.loop) t = std::fmod(t, static_cast<double>(_main.clip->Length()));
    return static_cast<float>(t);
}

} // namespace engine
