/*
 * Keeps the settings screen's switch pictures in step with the saved choices. On creation it reads
 * each choice and paints its switch; after that, a tap on a switch runs its toggle, which changes
 * the choice first and then paints the outcome. No choice is held in the object itself: the store
 * and the setting classes are asked again at every tap. Two buttons have no picture: one clears
 * the guide's marks, the other moves to the next language.
 */
#include "menus/SettingsController.h"

#include "game/MotionSetting.h"
#include "game/PlaySettings.h"
#include "game/PrefsKeys.h"
#include "game/TextSizeSetting.h"
#include "menus/LanguageSetting.h"
#include "menus/MusicPlayer.h"
#include "menus/SoundSettings.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace bunstack {

void SettingsController::describe(platform::TypeBuilder<SettingsController>& t) {
    // The fields are declared optional, so the check below decides which of them a scene must
    // really fill.
    t.name("SettingsController")
        .field("soundSwitch", &SettingsController::soundSwitch)
        .field("musicSwitch", &SettingsController::musicSwitch)
        .field("relaxedSwitch", &SettingsController::relaxedSwitch)
        .field("motionSwitch", &SettingsController::motionSwitch)
        .field("largeTextSwitch", &SettingsController::largeTextSwitch)
        .field("onTexture", &SettingsController::onTexture)
        .field("offTexture", &SettingsController::offTexture)
        .field("music", &SettingsController::music)
        .field("guideNote", &SettingsController::guideNote)
        .field("guideAgainKey", &SettingsController::guideAgainKey)
        .buttonOperation("toggleSound", &SettingsController::toggleSound)
        .buttonOperation("toggleMusic", &SettingsController::toggleMusic)
        .buttonOperation("toggleRelaxed", &SettingsController::toggleRelaxed)
        .buttonOperation("toggleMotion", &SettingsController::toggleMotion)
        .buttonOperation("toggleTextSize", &SettingsController::toggleTextSize)
        .buttonOperation("showGuideAgain", &SettingsController::showGuideAgain)
        .buttonOperation("switchLanguage", &SettingsController::switchLanguage)
        .check([](const SettingsController& s) -> std::optional<platform::FieldProblem> {
            // Pairs each field's name with a pointer to it, so one loop tests all five and the
            // first bad one is reported by name.
            for (const auto& [name, ref] : {std::pair{"soundSwitch", &s.soundSwitch},
                                            std::pair{"musicSwitch", &s.musicSwitch},
                                            std::pair{"relaxedSwitch", &s.relaxedSwitch},
                                            std::pair{"motionSwitch", &s.motionSwitch},
                                            std::pair{"largeTextSwitch", &s.largeTextSwitch}}) {
                if (!*ref || !(*ref)->renderer) {
                    return platform::FieldProblem{name, "needs an object with a renderer"};
                }
            }
            // Music may be left out; once set, it must carry a MusicPlayer, since toggleMusic()
            // looks for one there.
            if (s.music && !s.music->getBehaviour<MusicPlayer>()) {
                return platform::FieldProblem{"music", "the object has no MusicPlayer"};
            }
            // An empty key is accepted. Otherwise a language table that lacks the key is a
            // problem, and the message names its file.
            if (!s.guideAgainKey.empty()) {
                const std::string file = s.texts().fileWithout(s.guideAgainKey);
                if (!file.empty()) {
                    return platform::FieldProblem{"guideAgainKey",
                                                  "no text \"" + s.guideAgainKey + "\" in " + file};
                }
            }
            return std::nullopt;
        });
}

void SettingsController::create() {
    show(soundSwitch, SoundSettings::soundOn(prefs()));
    show(musicSwitch, SoundSettings::musicOn(prefs()));
    show(relaxedSwitch, PlaySettings::relaxed(prefs()));
    show(motionSwitch, MotionSetting::read(engine()));
    show(largeTextSwitch, TextSizeSetting::large(engine()));
}

void SettingsController::toggleSound() {
    // The new state is the opposite of what the store holds, not of what the switch shows.
    const bool on = !SoundSettings::soundOn(prefs());
    prefs().setInt(prefs_keys::kSoundOn, on ? 1 : 0);
    // Must follow the write: sceneVolume() works from the store, so asked earlier it would give
    // the volume of the old choice.
    engine().sound().setGlobalVolume(SoundSettings::sceneVolume(prefs()));
    show(soundSwitch, on);
}

void SettingsController::toggleMusic() {
    const bool on = !SoundSettings::musicOn(prefs());
    prefs().setInt(prefs_keys::kMusicOn, on ? 1 : 0);
    if (music) {
        // Refreshed only once the new choice is in the store. Without a player the choice is still
        // saved and painted.
        if (auto* player = music->getBehaviour<MusicPlayer>()) player->refresh();
    }
    show(musicSwitch, on);
}

void SettingsController::toggleRelaxed() {
    // The toggle's result goes straight to the picture, so no second read is needed.
    show(relaxedSwitch, PlaySettings::toggleRelaxed(prefs()));
}

void SettingsController::toggleMotion() {
    show(motionSwitch, MotionSetting::toggle(engine()));
}

void SettingsController::toggleTextSize() {
    show(largeTextSwitch, TextSizeSetting::toggle(engine()));
}

void SettingsController::showGuideAgain() {
    platform::PrefsStore& store = prefs();
    // The guide's keys are set back to 0 as one group of writes rather than one by one.
    store.writeTogether([&] {
        for (const std::string_view key : prefs_keys::kGuideKeys)
            store.setInt(key, 0);
    });
    // The button's line changes only after the marks are cleared; a button without a text still
    // clears them.
    if (guideNote && guideNote->text) texts().show(*guideNote->text, guideAgainKey);
}

void SettingsController::switchLanguage() {
    // next() picks the language and choose() applies it, so repeated taps step onward from the
    // current one.
    LanguageSetting::choose(engine(), LanguageSetting::next(engine()));
}

void SettingsController::show(const platform::ObjectRef& button, bool on) {
    // A missing button or renderer is passed over, so a toggle still takes effect when there is
    // nothing to paint.
    if (!button || !button->renderer) return;
    button->renderer->material.mainTexture = on ? onTexture : offTexture;
}

}  // namespace bunstack
