#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BehaviourRegistry.h"
#include "platform/ButtonFocus.h"
#include "platform/Camera.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/HostActivity.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PickGrid.h"
#include "platform/Random.h"
#include "platform/SceneSource.h"
#include "platform/ScreenAnchors.h"
#include "platform/Sequence.h"
#include "platform/SoundSystem.h"
#include "platform/TapDelivery.h"
#include "platform/TextCatalogue.h"

namespace platform {

class PrefsStore;

struct RaycastHit {
    GameObject* object = nullptr;
    float distance = 0.0f;
    Vec3 point;
};

// The engine layer: the objects of the running scene, the frame loop and the app's services.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running app's engine, for the few static parts of the game (the host bridge).
    static Engine* current();

    Log& log() { return log_; }
    Random& random() { return random_; }
    GameTime& time() { return time_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    SoundSystem& sound() { return sound_; }
    BehaviourRegistry& registry() { return registry_; }
    PrefsStore& prefs() { return *prefs_; }
    // Taps brought to the object they hit, once per frame after the frame updates.
    TapDelivery& taps() { return taps_; }
    // The screen's buttons as the keyboard and the page's accessible layer reach them, and the
    // focus ring on one of them.
    ButtonFocus& focus() { return focus_; }
    const ButtonFocus& focus() const { return focus_; }
    // The on-screen texts of every language; the language is the whole app's, like the volume.
    const TextCatalogue& texts() const { return texts_; }
    TextCatalogue& texts() { return texts_; }
    // Shows another language at once: every text given by key, in the scene and in the
    // templates, is written again. False (and nothing changes) for a language without a table.
    bool setLanguage(std::string_view code);
    // Large texts: every 3D text is drawn at its large size from now on (the whole app's, like
    // the language).
    void setLargeTexts(bool large) { largeTexts_ = large; }
    bool largeTexts() const { return largeTexts_; }
    // How high one line of the text is drawn now, at scale 1.
    float lineSize(const TextMesh& text) const { return text.lineSize(largeTexts_); }
    void setPrefs(std::unique_ptr<PrefsStore> store);
    void setInputSource(InputSource* source) { inputSource_ = source; }
    // Told the name of each scene as it loads, before any of its behaviours is created.
    void setSceneWatcher(std::function<void(const std::string&)> watcher) {
        sceneWatcher_ = std::move(watcher);
    }
    InputSource* inputSource() const { return inputSource_; }

    // Host activity: calls are fire-and-forget; callbacks arrive at a frame boundary.
    void setHost(HostActivity* host) { host_ = host; }
    void callHost(const std::string& method, const std::optional<std::string>& argument);
    void postHostCallback(std::string objectName, std::string method,
                          std::optional<std::string> argument);

    // The player looked away (focus lost, window minimised, page hidden) or came back. Away,
    // every sound falls silent at once, and at the start of the next frame each behaviour that
    // takes the app's pause gets it (a running game pauses; a paused one stays paused). Back,
    // the sound returns and nothing else changes: the game waits for the player to resume.
    void setFocus(bool focused);
    bool hasFocus() const { return focused_; }
    // The app's pause alone, at the start of the next frame: for a panel over the game.
    void postAppPause() { appPausePending_ = true; }

    // Objects. createObject makes a live scene object (behaviours added to it are created at
    // once); createTemplate makes an object that is not in the scene.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
    // Deep copy at a world position and rotation; the copies get their creation step inside.
    // Creations that copy templates nest at most kMaxNestedCreations deep: past that the whole
    // outermost creation is undone with one error line and gives null.
    static constexpr int kMaxNestedCreations = 32;
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation);
    void destroy(GameObject* object, float delaySeconds = 0.0f);

    // Active, live objects in creation order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* findByName(std::string_view name) const;
    GameObject* findTemplate(std::string_view name) const;
    std::vector<GameObject*> liveObjects() const;
    std::optional<RaycastHit> raycast(const Ray& ray) const;

    void startSequence(Behaviour& owner, Sequence sequence);
    std::size_t runningSequenceCount() const;

    // Scenes: a load is carried out at the end of the current frame. A name that no scene has,
    // or no name at all, keeps the running scene and writes one line naming the scene asked for
    // and `askedBy`.
    void setSceneSource(SceneSource* source) { scenes_ = source; }
    bool loadScene(const std::string& name, std::string_view askedBy = {});
    bool loadScene(int buildIndex, std::string_view askedBy = {});
    // Loads right away, outside a frame (start-up and tests). On failure the error goes to
    // `error` when given, else to the log.
    bool loadSceneNow(const std::string& name, std::string* error = nullptr);
    const std::string& activeSceneName() const { return activeScene_; }

    // One frame of the given real length.
    void step(double realStep);

private:
    // What the scene loader, objects and handles reach through EngineInternals; behaviours never.
    friend class EngineInternals;
    // Templates loaded once for the whole run (shared by all scenes).
    void keepTemplateForever(GameObject& root);
    // For the scene loader: staged objects become live.
    GameObject& createStaged(std::string name, GameObject* parent = nullptr);
    void attachBehaviour(GameObject& object, std::unique_ptr<Behaviour> behaviour,
                         const BehaviourType& type);
    GameObject* resolve(std::uint32_t slot, std::uint32_t generation) const;
    void onDeactivated(GameObject& object);
    // An object was switched on or off or moved to another parent.
    void hierarchyChanged();
    void updatersChanged();
    void runCreation(Behaviour& behaviour);
    // Each world placement worked out gets a stamp never given before, so a child can tell
    // whether its parent's placement is still the one it was worked out against.
    std::uint64_t nextPlacementStamp() { return ++placementStamps_; }

    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
        bool alive = false;
    };
    // A behaviour created on a live object whose first frame is still to come, with its place
    // in creation order: its object's place in the scene, then its own on the object.
    struct Waiting {
        Behaviour* behaviour = nullptr;
        std::uint64_t objectSerial = 0;
        std::size_t index = 0;
        friend bool operator<(const Waiting& a, const Waiting& b) {
            return a.objectSerial != b.objectSerial ? a.objectSerial < b.objectSerial
                                                    : a.index < b.index;
        }
    };
    struct SharedPick {
        Ray ray;
        std::optional<RaycastHit> hit;
    };
    struct Updater {
        GameObject* object = nullptr;
        Behaviour* behaviour = nullptr;
    };
    // Behaviours of one class one after another in the running list, up to `end`.
    struct UpdateRun {
        BehaviourType::UpdateRun call = nullptr;
        std::size_t end = 0;
    };
    // Everyone with the update, and apart, densely, those that were started and active when
    // listed (with their places in the whole list, and cut into runs of one class), which is
    // all a frame walks while nothing changes.
    struct UpdateList {
        std::vector<Updater> all;
        std::vector<Behaviour*> running;
        std::vector<std::size_t> runningAt;
        std::vector<UpdateRun> runs;
        void clear() {
            all.clear();
            running.clear();
            runningAt.clear();
            runs.clear();
        }
        void add(GameObject* object, Behaviour* behaviour, bool active,
                 BehaviourType::UpdateRun call);
    };
    struct DelayedDestroy {
        ObjectRef target;
        double remaining = 0.0;
    };
    struct HostCallback {
        std::string objectName;
        std::string method;
        std::optional<std::string> argument;
    };
    enum class Placement { Scene, Template, Staged };

    GameObject& newObject(std::string name, GameObject* parent, Placement placement);
    GameObject* copyAndCreate(const GameObject& original, const Vec3& position,
                              const Quat& rotation);
    GameObject& copyTree(const GameObject& source, GameObject* parent,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
    void collectTree(GameObject& root, std::vector<GameObject*>& out) const;
    void markDead(std::size_t index);
    struct RunningGuard;
    void resume(std::size_t index);
    void compactSequences();
    bool sequencesToTidy() const { return deadSequences_ > 0 || sequenceBoard_.ended > 0; }
    void runFirstFrames();
    std::optional<RaycastHit> castRay(const Ray& ray) const;
    void holdAnchors();
    bool picksHold() const;
    void listUpdaters();
    template <bool Late>
    void runUpdates(const UpdateList& list);
    template <bool Late>
    void runUpdatesAskingEach(const std::vector<Updater>& list, std::size_t from);
    void runSequences();
    void runDelayedDestroys();
    void deliverHostCallbacks();
    void deliverAppPause();
    void freeDestroyed();
    void performSceneLoad();
    bool commitScene(const std::string& name, std::string* error);
    void unloadScene();

    Log log_;
    Random random_;
    GameTime time_;
    Input input_;
    Camera camera_;
    SoundSystem sound_;
    BehaviourRegistry registry_;
    std::unique_ptr<PrefsStore> prefs_;
    TextCatalogue texts_;
    InputSource* inputSource_ = nullptr;
    HostActivity* host_ = nullptr;
    SceneSource* scenes_ = nullptr;
    TapDelivery taps_;
    ButtonFocus focus_{*this};

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> order_;  // live scene objects in creation order
    std::uint64_t nextSerial_ = 1;    // places in order_, rising
    ScreenAnchors anchors_;
    std::vector<GameObject*> sceneTemplates_;
    std::vector<GameObject*> foreverTemplates_;
    std::vector<GameObject*> destroyed_;
    // Running sequences in the order they were started, beside their owners. One that ended
    // keeps its place until the list is compacted: one that came to its end is never due again,
    // and one ended from outside (its object destroyed or switched off) gives its place to
    // ended_, a sequence never due, while its frame waits in endedFrames_. So the frame loop
    // needs no check of its own.
    SequenceBoard sequenceBoard_;
    std::vector<Sequence::Handle> sequences_;
    std::vector<Behaviour*> sequenceOwners_;
    std::vector<Sequence::Handle> endedFrames_;
    Sequence::Handle ended_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<HostCallback> hostCallbacks_;
    bool focused_ = true;
    bool largeTexts_ = false;
    bool appPausePending_ = false;
    int sequencesRunning_ = 0;
    int creationDepth_ = 0;
    bool creationRunaway_ = false;
    std::vector<ObjectRef> nestedCopies_;  // made inside the outermost creation running now
    // Kept so that a frame skips the passes with nothing to do.
    std::size_t deadSequences_ = 0;  // ended, not yet removed
    std::size_t resumable_ = 0;      // sequences started before this step began
    std::vector<Waiting> waiting_;
    bool waitingInOrder_ = true;
    // The casts of one pointer event, shared by everyone who asks about the same point while
    // nothing a cast sees has changed: the scene's epoch and the count of tracked writes are
    // what they were when the casts were made.
    mutable std::vector<SharedPick> picks_;
    mutable std::uint64_t pickEpoch_ = 0;
    mutable std::uint64_t pickWrites_ = 0;
    // The colliders filed by where they lie on the camera's plane, for the casts of taps.
    mutable PickGrid pickGrid_;
    std::uint64_t sceneEpoch_ = 1;  // objects came, went, moved parent or were switched
    UpdateList frameUpdaters_;
    UpdateList lateUpdaters_;
    bool updatersStale_ = true;
    // The walk of the running updaters under way, from its first to where it stops.
    Behaviour* const* runningFrom_ = nullptr;
    Behaviour* const* runningStop_ = nullptr;
    std::uint64_t placementStamps_ = 0;
    std::optional<std::string> pendingScene_;
    std::function<void(const std::string&)> sceneWatcher_;
    std::string activeScene_;
};

}  // namespace platform
