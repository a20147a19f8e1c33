// The music changes, the sting, the volume levels and the effect table, in the real App object
// on the virtual clock (no device: the sources keep their state on the game clock).
#include "../support/GameFixture.h"
#include "audio/AudioManager.h"
#include "audio/SoundEffectManager.h"
#include "core/SettingsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Lifecycle.h"

using namespace Quorvane::Audio;
using engine::AudioSource;

namespace {

// Boots the game, sends requests to the AudioManager and steps the virtual clock to fixed moments
// to check track, volume and effects. Music() and Track() look at the real "Music Source" object,
// while Setting() works out the level that the music should settle at from the stored sliders.
// Timed checks take a start time first and then move on with Until, so the moments are measured
// from the request. The helpers rely on Boot having run in SetUp, because they go through live
// instances.
class AudioManagerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Boot();
        Seconds(0.5f);
    }
    AudioManager& Audio() { return *AudioManager::Instance; }
    AudioSource& Music() { return *engine::FindObjectByName("Music Source", true)->GetComponent<AudioSource>(); }
    // Gives an empty string when the source has no clip, so a comparison with a file name fails
    // instead of crashing.
    std::string Track() { return Music().clip ? Music().clip->Path() : ""; }
    static std::string File(MusicClips c) { return MusicClipFile(c); }
    float Setting()
    {
        auto levels = Quorvane::Core::SettingsManager::Instance->VolumeSettings();
        // The music's full level is the product of two sliders: master 0.5 and music 0.8 give 0.4.
        return levels.Master * levels.Music;
    }
    // Steps to `t` seconds after `from` on the clock.
    void Until(double from, double t) { Seconds(static_cast<float>(from + t - engine::Time::RealTimeD())); }
};

} // namespace

TEST_F(AudioManagerTest, TheMenuTrackPlaysFromTheStartAtTheStoredLevel)
{
    EXPECT_EQ(Track(), File(MusicClips::Menu));
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_TRUE(Music().loop);
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(Audio().EffectsVolume(), 1.f);
}

// Samples both halves of the four-second change, with the track swapped at the silent point
// between them.
TEST_F(AudioManagerTest, AnOrdinaryChangeFadesTwoSecondsDownAndTwoUp)
{
    const double t0 = engine::Time::RealTimeD();
    Audio().SetMusic(MusicClips::Battle);
    EXPECT_EQ(Audio().CurrentMusic(), MusicClips::Battle);
    Until(t0, 1.0);
    EXPECT_NEAR(Audio().MusicVolume(), 0.5f, 0.02f);
    EXPECT_EQ(Track(), File(MusicClips::Menu)) << "the old track fades out";
    // Just past the swap, the new track is 0.05 s into a 2 s rise, about 0.025, hence the limit of
    // 0.05.
    Until(t0, 2.05);
    EXPECT_EQ(Track(), File(MusicClips::Battle));
    EXPECT_LT(Audio().MusicVolume(), 0.05f);
    Until(t0, 3.0);
    EXPECT_NEAR(Audio().MusicVolume(), 0.5f, 0.03f);
    Until(t0, 4.1);
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 1.f);
    EXPECT_FALSE(Audio().IsChangingMusic());

    // Nothing plays: the track starts at once, at the setting.
    Music().Stop();
    Audio().SetMusic(MusicClips::BossBattle);
    EXPECT_EQ(Track(), File(MusicClips::BossBattle));
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 1.f);
}

// Uses the time scale to tell the two clocks apart: the silence runs on real time, the fade-in on
// game time.
TEST_F(AudioManagerTest, TheEndScreenChangeStingsThenKeepsSilenceInRealTime)
{
    const double t0 = engine::Time::RealTimeD();
    Audio().FadeMusicOut(true);
    Until(t0, 0.5);
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.f);
    ASSERT_FALSE(Audio().HeardSoundEffects().empty());
    EXPECT_EQ(Audio().HeardSoundEffects().back(), SoundEffects::Victory);
    EXPECT_EQ(Audio().LastEndSting(), 1);

    // A paused game (time scale 0) still ends the silence, but holds the fade-in.
    engine::Time::SetTimeScale(0.f);
    // The silence is over and the menu track is in place, yet the volume is still 0 because the
    // fade-in cannot advance at time scale 0.
    Until(t0, 2.1);
    EXPECT_EQ(Track(), File(MusicClips::Menu));
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.f);
    engine::Time::SetTimeScale(1.f);
    // A new start time, since the rise begins only when the game is unpaused; 0.75 s of 1.5 s is
    // then half volume.
    const double t1 = engine::Time::RealTimeD();
    Until(t1, 0.75);
    EXPECT_NEAR(Audio().MusicVolume(), 0.5f, 0.03f) << "1.5 s up";
    Until(t1, 1.6);
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 1.f);

    Audio().FadeMusicOut(false);
    Until(engine::Time::RealTimeD(), 0.5);
    EXPECT_EQ(Audio().HeardSoundEffects().back(), SoundEffects::Defeat);
}

// However changes overlap, the music ends on the last track asked for, at the player's setting.
TEST_F(AudioManagerTest, OverlappingChangesAllEndAtTheSetting)
{
    // A request and its moment; several steps with the same time land in one frame.
    struct Step {
        double at;      // seconds after the first request
        int request;    // 0..2: SetMusic(that track); 3: FadeMusicOut(victory); 4: FadeMusicOut(defeat)
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        MusicClips last;
    };
    // The cases share one running game, so each starts from the track the one before it ended on.
    // The last asks for Battle and then ends the fight at 1.5 s, and must finish on Menu although
    // no step asks for it: FadeMusicOut brings the menu track by itself.
    const Case cases[] = {
        {"menu asked during the sting's silence", {{0, 3}, {0.45, 0}}, MusicClips::Menu},
        {"menu asked late in the silence", {{0, 4}, {1.9, 0}}, MusicClips::Menu},
        {"menu asked twice in one frame after a win", {{0, 0}, {0, 0}}, MusicClips::Menu},
        {"a change during the fade-out", {{0, 1}, {1.0, 2}}, MusicClips::BossBattle},
        {"a change during the fade-in", {{0, 1}, {3.0, 0}}, MusicClips::Menu},
        {"the fight ends during a change", {{0, 1}, {1.5, 3}}, MusicClips::Menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A level below 1 shows up a change that ends at full volume instead of at the player's
        // setting.
        Audio().ChangeMusicVolume(0.8f);
        const double t0 = engine::Time::RealTimeD();
        for (const Step& s : c.steps) {
            // Steps at 0 skip the clock entirely, which keeps the two requests of the third case
            // in the same frame.
            if (s.at > 0) Until(t0, s.at);
            if (s.request < 3)
                Audio().SetMusic(static_cast<MusicClips>(s.request));
            else
                Audio().FadeMusicOut(s.request == 3);
        }
        // Longer than either kind of change, 4 s for an ordinary one and about 3.5 s for the end
        // of a fight, even if the last request has to wait for the one before.
        Seconds(8.f);
        EXPECT_FALSE(Audio().IsChangingMusic());
        EXPECT_EQ(Track(), File(c.last));
        EXPECT_FLOAT_EQ(Audio().MusicVolume(), Setting());
        // Checks the stored setting itself, so a change that wrote a half-faded level back as the
        // new setting would fail here.
        EXPECT_FLOAT_EQ(Setting(), 0.8f);
    }
    // Twenty won fights, each asking for the menu twice in a frame, lose nothing.
    for (int win = 0; win < 20; ++win) {
        Audio().SetMusic(MusicClips::Battle);
        // Longer than the 4 s change, so each round starts from a settled track.
        Seconds(4.5f);
        Audio().SetMusic(MusicClips::Menu);
        Audio().SetMusic(MusicClips::Menu);
        Seconds(4.5f);
    }
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), Setting());
}

TEST_F(AudioManagerTest, SlidersScaleTheSourcesAndAreFollowedDuringAChange)
{
    Audio().ChangeMasterVolume(0.5f);
    Audio().ChangeMusicVolume(0.8f);
    Audio().ChangeSoundEffectsVolume(0.6f);
    // The sources get products, 0.5 * 0.8 = 0.4 and 0.5 * 0.6 = 0.3, while the settings checked
    // below keep the raw slider values.
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Audio().EffectsVolume(), 0.3f);
    const auto stored = Quorvane::Core::SettingsManager::Instance->VolumeSettings();
    EXPECT_FLOAT_EQ(stored.Master, 0.5f);
    EXPECT_FLOAT_EQ(stored.Music, 0.8f);
    EXPECT_FLOAT_EQ(stored.SoundEffects, 0.6f);

    // The slider moves while the music changes: the change ends at the new level.
    const double t0 = engine::Time::RealTimeD();
    Audio().SetMusic(MusicClips::Battle);
    Until(t0, 3.0);
    Audio().ChangeMusicVolume(0.2f);
    // Master 0.5 times music 0.2 times half the rise is 0.05, and it must hold at once, with no
    // clock step after the slider moved.
    EXPECT_NEAR(Audio().MusicVolume(), 0.5f * 0.2f * 0.5f, 0.01f) << "halfway up, at the new level";
    Seconds(2.f);
    // Five seconds after the request the change is over, at 0.5 * 0.2 = 0.1.
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.1f);
}

TEST_F(AudioManagerTest, EffectsPlayOnTopOfEachOtherAndOneWithoutAClipIsSkipped)
{
    AudioSource& effects = *engine::FindObjectByName("Effect Source", true)->GetComponent<AudioSource>();
    Audio().PlaySoundEffect(SoundEffects::PlayCard);
    Audio().PlaySoundEffect(SoundEffects::EnemyHurt);
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_EQ(Audio().HeardSoundEffects().back(), SoundEffects::EnemyHurt);
    Seconds(1.5f);
    EXPECT_FALSE(effects.isPlaying());

    const size_t heard = Audio().HeardSoundEffects().size();
    Audio().PlaySoundEffect(static_cast<SoundEffects>(99)); // in no table
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_EQ(Audio().HeardSoundEffects().size(), heard);
    // The two lists differ: the recent one records each request made here, the heard one just
    // those that had a clip to play.
    EXPECT_EQ(Audio().RecentSoundEffects().back(), static_cast<SoundEffects>(99)) << "still asked for";
}

TEST_F(AudioManagerTest, ARepeatedTableEntryIsReportedAndTheFirstKept)
{
    // A fresh manager on its own object stands in for an asset with a mistake in it.
    engine::DestroyImmediate(SoundEffectManager::Instance.Get());
    // The old manager must be gone first, otherwise the check that the new table registered itself
    // would prove nothing.
    ASSERT_FALSE(SoundEffectManager::Instance);
    engine::AudioClipPtr card = engine::AudioClip::Load("sounds/PlayCard.wav");
    engine::AudioClipPtr snip = engine::AudioClip::Load("sounds/PlayerAttack.wav");
    engine::Lifecycle::BeginBuild();
    auto* table = engine::GameObject::Create("Table")->AddComponent<SoundEffectManager>();
    // One table holds both odd entries: PlayCard twice with different clips, so it is visible
    // which one was kept, and Heal with no clip.
    table->SetAudioClips({{SoundEffects::PlayCard, card}, {SoundEffects::PlayCard, snip}, {SoundEffects::Heal, nullptr}});
    engine::Lifecycle::EndBuild();
    EXPECT_EQ(SoundEffectManager::Instance.Get(), table) << "registered all the same";
    EXPECT_EQ(table->GetSoundEffect(SoundEffects::PlayCard), card);
    // Exactly one error, for the repeated key; the entry without a clip is not reported as an
    // error.
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    EXPECT_TRUE(engine::Log::Contains("PlayCard twice"));
    EXPECT_TRUE(table->IsSoundEffectNull(SoundEffects::Heal)) << "entered without a clip";
    EXPECT_TRUE(table->IsSoundEffectNull(SoundEffects::Burn)) << "not entered";
    EXPECT_FALSE(table->IsSoundEffectNull(SoundEffects::PlayCard));
}

// The sound is read from the heard list right after each tap, so it must start with the tap and
// not once the screen has changed.
TEST_F(AudioManagerTest, ButtonsClickByTheirKind)
{
    TapObject("New Run Button");
    ASSERT_FALSE(Audio().HeardSoundEffects().empty());
    EXPECT_EQ(Audio().HeardSoundEffects().back(), SoundEffects::ButtonPress);
    Seconds(2.f);
    TapObject("Deck Button");
    EXPECT_EQ(Audio().HeardSoundEffects().back(), SoundEffects::ShuffleDeck) << "the deck view's own sound";
}
