#include "platform/Engine.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "platform/PickGrid.h"
#include "platform/PrefsStore.h"
#include "platform/RayCast.h"

namespace platform {

namespace {
// Live engines, newest last; only tests ever have more than one.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
constexpr double kTimeEpsilon = 1e-7;
// Points asked about in one pointer event: the touch and the mouse, seldom more.
constexpr std::size_t kSharedPicks = 4;

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// ---- life of the engine ----

namespace {
// Holds the place of a sequence that ended: it is never resumed.
Sequence endedPlace() {
    co_return;
}
}  // namespace

Engine::Engine() : prefs_(PrefsStore::openInMemory()), ended_(endedPlace().release()) {
    sequenceBoard_.clock = &time_;
    ended_.promise().wakeAt = std::numeric_limits<double>::infinity();
    liveEngines().push_back(this);
}

Engine::~Engine() {
    for (auto h : sequences_) {
        if (h != ended_) h.destroy();
    }
    for (auto h : endedFrames_)
        h.destroy();
    ended_.destroy();
    sequences_.clear();
    endedFrames_.clear();
    slots_.clear();
    std::erase(liveEngines(), this);
}

void Engine::hierarchyChanged() {
    updatersChanged();
    ++sceneEpoch_;
}

// Also ends a walk of the running updaters under way: the rest is asked for one by one.
void Engine::updatersChanged() {
    updatersStale_ = true;
    runningStop_ = runningFrom_;
}

Engine* Engine::current() {
    return liveEngines().empty() ? nullptr : liveEngines().back();
}

void Engine::setPrefs(std::unique_ptr<PrefsStore> store) {
    if (store) prefs_ = std::move(store);
}

// ---- host activity ----

void Engine::callHost(const std::string& method, const std::optional<std::string>& argument) {
    if (!host_) return;
    try {
        host_->call(method, argument);
    } catch (...) {
        // The game relies on no result: a failing call is dropped.
    }
}

void Engine::postHostCallback(std::string objectName, std::string method,
                              std::optional<std::string> argument) {
    hostCallbacks_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void Engine::deliverHostCallbacks() {
    std::vector<HostCallback> pending;
    pending.swap(hostCallbacks_);
    for (const auto& cb : pending) {
        GameObject* target = findByName(cb.objectName);
        if (!target) {
            // Its screen is not loaded: the grant is the host's to send again.
            log_.write("Host callback " + cb.method + " reached no one: no object named '" +
                       cb.objectName + "' is loaded");
            continue;
        }
        bool delivered = false;
        for (std::size_t i = 0; i < target->behaviours_.size() && !delivered; ++i) {
            Behaviour& b = *target->behaviours_[i];
            const auto it = b.type().hostMethods.find(cb.method);
            if (it == b.type().hostMethods.end()) continue;
            it->second(b, cb.argument);
            delivered = true;
        }
        if (!delivered) {
            log_.write("Host callback " + cb.method + " ignored: '" + cb.objectName +
                       "' has no behaviour that takes it");
        }
    }
}

void Engine::setFocus(bool focused) {
    if (!focused && focused_) appPausePending_ = true;
    focused_ = focused;
    sound_.setSilenced(!focused);
}

// ---- objects ----

GameObject& Engine::newObject(std::string name, GameObject* parent, Placement placement) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.object.reset(new GameObject(*this, slot, s.generation, placement != Placement::Scene));
    s.alive = true;
    GameObject& object = *s.object;
    object.name = std::move(name);
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    }
    if (placement == Placement::Scene) {
        object.serial_ = nextSerial_++;
        order_.push_back(&object);
        hierarchyChanged();
    }
    if (placement == Placement::Template && !parent) sceneTemplates_.push_back(&object);
    return object;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, Placement::Scene);
}

bool Engine::setLanguage(std::string_view code) {
    if (!texts_.setLanguage(code)) return false;
    for (const Slot& s : slots_) {
        GameObject* o = s.alive ? s.object.get() : nullptr;
        if (o && o->text && !o->text->key.empty())
            o->text->text = texts_.text(o->text->key, o->text->values);
    }
    return true;
}

GameObject& Engine::createTemplate(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, Placement::Template);
}

GameObject& Engine::createStaged(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, Placement::Staged);
}

void Engine::keepTemplateForever(GameObject& root) {
    std::erase(sceneTemplates_, &root);
    if (std::find(foreverTemplates_.begin(), foreverTemplates_.end(), &root) ==
        foreverTemplates_.end()) {
        foreverTemplates_.push_back(&root);
    }
}

void Engine::attachBehaviour(GameObject& object, std::unique_ptr<Behaviour> behaviour,
                             const BehaviourType& type) {
    behaviour->object_ = &object;
    behaviour->type_ = &type;
    behaviour->hasFrame_ = type.hasFrame;
    behaviour->hasLateFrame_ = type.hasLateFrame;
    object.behaviours_.push_back(std::move(behaviour));
    updatersChanged();
}

GameObject* Engine::resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return (s.alive && s.generation == generation) ? s.object.get() : nullptr;
}

void Engine::collectTree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (GameObject* child : root.children_)
        collectTree(*child, out);
}

GameObject& Engine::copyTree(const GameObject& source, GameObject* parent,
                             std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject& copy = newObject(source.name, parent, Placement::Scene);
    pairs.emplace_back(&source, &copy);
    copy.tag = source.tag;
    copy.activeSelf_ = source.activeSelf_;
    copy.localPosition = source.localPosition;
    copy.localRotation = source.localRotation;
    copy.localScale = source.localScale;
    copy.renderer = source.renderer;
    copy.anchor = source.anchor;
    copy.pastStage = source.pastStage;
    copy.anchorShift_ = source.anchorShift_;
    copy.collider = source.collider;
    copy.text = source.text;
    if (source.sound) {
        copy.sound = *source.sound;
        copy.sound->attach(&sound_, sound_.newSourceId());
    }
    for (const auto& b : source.behaviours_)
        attachBehaviour(copy, b->type().make(), b->type());
    for (const GameObject* child : source.children_) {
        if (!child->destroyed_) copyTree(*child, &copy, pairs);
    }
    return copy;
}

GameObject* Engine::instantiate(const GameObject& original, const Vec3& position,
                                const Quat& rotation) {
    if (original.destroyed_ || creationRunaway_) return nullptr;
    if (creationDepth_ >= kMaxNestedCreations) {
        // A copy whose creation makes a copy whose creation makes a copy...: stop here, undo the
        // whole outermost creation when it returns.
        creationRunaway_ = true;
        log_.write("Template \"" + original.name + "\": its copies create copies without end (" +
                   std::to_string(kMaxNestedCreations) +
                   " creations inside each other); the creation is undone");
        return nullptr;
    }
    ++creationDepth_;
    GameObject* made = copyAndCreate(original, position, rotation);
    --creationDepth_;
    if (made) nestedCopies_.emplace_back(made);
    if (creationDepth_ > 0) return made;
    const bool undo = creationRunaway_;
    creationRunaway_ = false;
    std::vector<ObjectRef> copies;
    copies.swap(nestedCopies_);
    if (!undo) return made;
    for (const ObjectRef& copy : copies)
        destroy(copy.get());
    return nullptr;
}

GameObject* Engine::copyAndCreate(const GameObject& original, const Vec3& position,
                                  const Quat& rotation) {
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject& root = copyTree(original, nullptr, pairs);
    root.localPosition = position;
    root.localRotation = rotation;
    // Handles into the copied tree point at the copies; all others are kept.
    const RefMap redirect = [&pairs](const ObjectRef& ref) -> ObjectRef {
        const GameObject* target = ref.get();
        for (const auto& [from, to] : pairs) {
            if (from == target) return ObjectRef(to);
        }
        return ref;
    };
    for (const auto& [from, to] : pairs) {
        for (std::size_t i = 0; i < from->behaviours_.size(); ++i) {
            const Behaviour& src = *from->behaviours_[i];
            Behaviour& dst = *to->behaviours_[i];
            dst.enabled = src.enabled;
            for (const auto& field : src.type().fields)
                field->copy(dst, src, redirect);
        }
    }
    for (const auto& [from, to] : pairs) {
        for (std::size_t i = 0; i < to->behaviours_.size(); ++i) {
            if (!to->destroyed_) runCreation(*to->behaviours_[i]);
        }
    }
    return root.destroyed_ ? nullptr : &root;
}

void Engine::runCreation(Behaviour& behaviour) {
    if (behaviour.created_) return;
    behaviour.created_ = true;
    const GameObject& object = *behaviour.object_;
    std::size_t index = 0;
    while (index < object.behaviours_.size() && object.behaviours_[index].get() != &behaviour)
        ++index;
    const Waiting waiting{&behaviour, object.serial_, index};
    if (!waiting_.empty() && waiting < waiting_.back()) waitingInOrder_ = false;
    waiting_.push_back(waiting);
    behaviour.create();
}

void Engine::destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds > 0.0f) {
        delayed_.push_back({ObjectRef(object), static_cast<double>(delaySeconds)});
        return;
    }
    std::vector<GameObject*> tree;
    collectTree(*object, tree);
    hierarchyChanged();
    for (GameObject* o : tree) {
        o->destroyed_ = true;
        slots_[o->slot_].alive = false;
        if (o->sound) o->sound->stop();
        destroyed_.push_back(o);
    }
    const std::unordered_set<const GameObject*> gone(tree.begin(), tree.end());
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i] != ended_ && gone.contains(sequenceOwners_[i]->object_)) markDead(i);
    }
    if (object->parent_) std::erase(object->parent_->children_, object);
    object->parent_ = nullptr;
}

void Engine::onDeactivated(GameObject& object) {
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    const std::unordered_set<const GameObject*> off(tree.begin(), tree.end());
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i] != ended_ && off.contains(sequenceOwners_[i]->object_)) markDead(i);
    }
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (GameObject* o : order_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (GameObject* o : order_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) found.push_back(o);
    }
    return found;
}

GameObject* Engine::findByName(std::string_view name) const {
    for (GameObject* o : order_) {
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

GameObject* Engine::findTemplate(std::string_view name) const {
    for (const auto* list : {&sceneTemplates_, &foreverTemplates_}) {
        for (GameObject* o : *list) {
            if (!o->destroyed_ && o->name == name) return o;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::liveObjects() const {
    std::vector<GameObject*> live;
    for (GameObject* o : order_) {
        if (!o->destroyed_) live.push_back(o);
    }
    return live;
}

std::optional<RaycastHit> Engine::raycast(const Ray& ray) const {
    if (!picksHold()) {
        picks_.clear();
        pickEpoch_ = sceneEpoch_;
        pickWrites_ = CastWrites::count();
    }
    for (const SharedPick& pick : picks_) {
        if (sameBits(pick.ray.origin, ray.origin) && sameBits(pick.ray.direction, ray.direction))
            return pick.hit;
    }
    std::optional<RaycastHit> hit = castRay(ray);
    if (picks_.size() >= kSharedPicks) picks_.erase(picks_.begin());
    picks_.push_back({ray, hit});
    return hit;
}

// A cast made earlier holds while no object came, went, moved parent or was switched (the
// scene's epoch) and nothing a cast looks at was written (the tracked values' count).
bool Engine::picksHold() const {
    return pickEpoch_ == sceneEpoch_ && pickWrites_ == CastWrites::count();
}

std::optional<RaycastHit> Engine::castRay(const Ray& ray) const {
    std::optional<RaycastHit> best;
    // Past the stage's edges only backdrops and what is held to the screen show: a tap there
    // reaches nothing else (a customer at the door, the map's next page). A 16:9 screen is all
    // stage: there every ray counts as it always did.
    const bool pastStage =
        !camera_.screenIsStageShaped() && !camera_.stageArea().contains(ray.origin.x, ray.origin.y);
    if (PickGrid::covers(ray)) {
        if (!pickGrid_.holds(sceneEpoch_, CastWrites::count()))
            pickGrid_.build(order_, sceneEpoch_, CastWrites::count());
        pickGrid_.forEachUnder(ray.origin.x, ray.origin.y, [&](const PickGrid::Entry& e) {
            if (pastStage && !e.reachesPastStage) return;
            const auto distance = rayEntersUnitBox(ray, e.toBox);
            if (distance && (!best || *distance < best->distance)) {
                best = RaycastHit{e.object, *distance, ray.origin + ray.direction * *distance};
            }
        });
        return best;
    }
    // Any other ray: every collider is tested.
    for (GameObject* o : order_) {
        if (o->destroyed_ || !o->collider || !o->collider->enabled || !o->activeInHierarchy()) {
            continue;
        }
        if (pastStage && !o->reachesPastStage()) continue;
        const auto distance = rayEntersBox(ray, colliderBox(o->localToWorld(), *o->collider));
        if (distance && (!best || *distance < best->distance)) {
            best = RaycastHit{o, *distance, ray.origin + ray.direction * *distance};
        }
    }
    return best;
}

// ---- sequences ----

void Engine::startSequence(Behaviour& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return;
    const GameObject& object = owner.gameObject();
    if (object.destroyed_ || object.isTemplate_ || !object.activeInHierarchy()) {
        handle.destroy();
        return;
    }
    handle.promise().board = &sequenceBoard_;
    sequences_.push_back(handle);
    sequenceOwners_.push_back(&owner);
    resume(sequences_.size() - 1);
}

// While sequences run, the list is not compacted under them.
struct Engine::RunningGuard {
    explicit RunningGuard(int& running) : running_(running) { ++running_; }
    ~RunningGuard() { --running_; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
    int& running_;
};

// A sequence that throws has ended; the throw goes on to the caller.
void Engine::resume(std::size_t index) {
    const RunningGuard running(sequencesRunning_);
    try {
        sequences_[index].resume();
    } catch (...) {
        markDead(index);
        throw;
    }
}

std::size_t Engine::runningSequenceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [this](Sequence::Handle h) { return h != ended_ && !h.done(); }));
}

// Its frame may be running (a sequence that destroys its own object): it is freed later.
void Engine::markDead(std::size_t index) {
    Sequence::Handle& place = sequences_[index];
    if (place == ended_) return;
    endedFrames_.push_back(place);
    place = ended_;
    ++deadSequences_;
}

void Engine::compactSequences() {
    if (sequencesRunning_ > 0 || !sequencesToTidy()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        const Sequence::Handle h = sequences_[i];
        if (h == ended_) continue;
        if (h.done()) {
            h.destroy();
            continue;
        }
        sequences_[kept] = h;
        sequenceOwners_[kept] = sequenceOwners_[i];
        ++kept;
    }
    sequences_.resize(kept);
    sequenceOwners_.resize(kept);
    for (auto h : endedFrames_)
        h.destroy();
    endedFrames_.clear();
    deadSequences_ = 0;
    sequenceBoard_.ended = 0;
}

void Engine::runSequences() {
    // Those started during this step have run their first step already.
    const std::size_t count = std::min(resumable_, sequences_.size());
    const double due = time_.timeExact() + kTimeEpsilon;
    {
        const RunningGuard running(sequencesRunning_);
        std::size_t i = 0;
        try {
            for (; i < count; ++i) {
                const Sequence::Handle handle = sequences_[i];
                if (handle.promise().wakeAt > due) continue;
                handle.resume();
            }
        } catch (...) {
            markDead(i);
            throw;
        }
    }
    compactSequences();
}

// ---- the frame ----

// The app's pause, to every switched-on behaviour of the objects that exist when the step begins,
// in creation order, skipping objects inactive or destroyed by the time their turn comes.
void Engine::deliverAppPause() {
    if (!appPausePending_) return;
    appPausePending_ = false;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* o = order_[i];
        for (std::size_t b = 0; b < o->behaviours_.size(); ++b) {
            if (o->destroyed_ || !o->activeInHierarchy()) break;
            Behaviour& behaviour = *o->behaviours_[b];
            if (behaviour.enabled && behaviour.type().appPause)
                behaviour.type().appPause(behaviour);
        }
    }
}

// The behaviours waiting for their first frame, in creation order, of the objects that exist
// when the step begins; those of objects inactive or destroyed by the time their turn comes, and
// those switched off, wait on. Only the waiting ones are walked, not the scene.
void Engine::runFirstFrames() {
    if (waiting_.empty()) return;
    if (!waitingInOrder_) {
        std::stable_sort(waiting_.begin(), waiting_.end());
        waitingInOrder_ = true;
    }
    const std::uint64_t before = nextSerial_;
    const std::size_t count = waiting_.size();
    bool started = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Waiting w = waiting_[i];
        if (!w.behaviour || w.objectSerial >= before) continue;
        Behaviour& b = *w.behaviour;
        const GameObject& o = *b.object_;
        if (o.destroyed_ || !o.activeInHierarchy() || b.started_ || !b.enabled) continue;
        b.started_ = true;
        started = true;
        waiting_[i].behaviour = nullptr;
        b.firstFrame();
    }
    // The started ones join the updates walked without asking.
    if (started) updatersChanged();
    std::erase_if(waiting_, [](const Waiting& w) { return !w.behaviour; });
}

// The behaviours with a frame or late-frame update, in creation order, listed afresh only when
// objects or behaviours came or went, or behaviours started. Behaviours added since cannot have
// started, so a list made after the first frames serves the frame and late-frame updates of the
// whole step.
void Engine::listUpdaters() {
    if (!updatersStale_) return;
    updatersStale_ = false;
    frameUpdaters_.clear();
    lateUpdaters_.clear();
    for (GameObject* o : order_) {
        if (o->destroyed_) continue;
        const bool active = o->activeInHierarchy();
        for (const auto& b : o->behaviours_) {
            if (b->hasFrame_) frameUpdaters_.add(o, b.get(), active, b->type().frameRun);
            if (b->hasLateFrame_) lateUpdaters_.add(o, b.get(), active, b->type().lateFrameRun);
        }
    }
}

void Engine::UpdateList::add(GameObject* object, Behaviour* behaviour, bool active,
                             BehaviourType::UpdateRun call) {
    if (active && behaviour->started_) {
        if (runs.empty() || runs.back().call != call) runs.push_back({call, 0});
        running.push_back(behaviour);
        runningAt.push_back(all.size());
        runs.back().end = running.size();
    }
    all.push_back({object, behaviour});
}

template <bool Late>
void Engine::runUpdates(const UpdateList& list) {
    // Only listUpdaters() changes the lists, and not during the updates. While nothing changes,
    // the started, active ones are all there is to walk, a run of one class at a time; a
    // behaviour switched off is skipped. A change stops the walk where it is.
    Behaviour* const* const first = list.running.data();
    Behaviour* const* at = first;
    runningFrom_ = first;
    for (const UpdateRun& run : list.runs) {
        if (updatersStale_) break;
        runningStop_ = first + run.end;
        at = run.call(at, runningStop_);
    }
    runningFrom_ = runningStop_ = nullptr;
    if (updatersStale_) {
        const auto walked = static_cast<std::size_t>(at - first);
        runUpdatesAskingEach<Late>(list.all, walked == 0 ? 0 : list.runningAt[walked - 1] + 1);
    }
}

template <bool Late>
void Engine::runUpdatesAskingEach(const std::vector<Updater>& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i) {
        const Updater& u = list[i];
        // Something changed: an object destroyed or switched off by an earlier update is
        // skipped (its memory stays until the step ends), one switched on is no longer.
        const bool active = !u.object->destroyed_ && u.object->activeInHierarchy();
        Behaviour& b = *u.behaviour;
        if (!active || !b.started_ || !b.enabled) continue;
        if constexpr (Late)
            b.lateFrame();
        else
            b.frame();
    }
}

void Engine::runDelayedDestroys() {
    const double dt = time_.deltaTimeExact();
    std::vector<GameObject*> due;
    std::erase_if(delayed_, [&](DelayedDestroy& d) {
        GameObject* target = d.target.get();
        if (!target) return true;
        d.remaining -= dt;
        if (d.remaining > kTimeEpsilon) return false;
        due.push_back(target);
        return true;
    });
    for (GameObject* o : due)
        destroy(o);
}

void Engine::freeDestroyed() {
    compactSequences();
    if (destroyed_.empty()) return;
    std::erase_if(order_, [](GameObject* o) { return o->destroyed_; });
    std::erase_if(sceneTemplates_, [](GameObject* o) { return o->destroyed_; });
    std::erase_if(foreverTemplates_, [](GameObject* o) { return o->destroyed_; });
    std::vector<GameObject*> doomed;
    doomed.swap(destroyed_);
    hierarchyChanged();
    const std::unordered_set<const GameObject*> gone(doomed.begin(), doomed.end());
    std::erase_if(waiting_, [&gone](const Waiting& w) {
        return w.behaviour && gone.contains(w.behaviour->object_);
    });
    for (GameObject* o : doomed) {
        taps_.forget(*o);
        const std::uint32_t slot = o->slot_;
        Slot& s = slots_[slot];
        s.object.reset();
        s.alive = false;
        ++s.generation;
        freeSlots_.push_back(slot);
    }
}

// Each pass with nothing to do is skipped on what the code that gives it work keeps (a flag, a
// list that is not empty), so a quiet frame costs next to nothing beyond the updates.
void Engine::step(double realStep) {
    // Before the clock moves, so a game paused on its way out loses no time to this frame.
    if (appPausePending_) deliverAppPause();
    // The screen may have changed shape since the last frame.
    holdAnchors();
    resumable_ = sequences_.size();
    input_.beginFrame();
    time_.advance(realStep);
    sound_.advance(time_.unscaledDeltaTimeExact());
    if (inputSource_) inputSource_->poll(time_.frameCount(), input_);
    input_.notePresses();
    focus_.play(input_, time_.frameCount());
    input_.mirrorTouchAsMouse();
    if (!hostCallbacks_.empty()) deliverHostCallbacks();

    if (!waiting_.empty()) runFirstFrames();
    if (updatersStale_) listUpdaters();
    if (!frameUpdaters_.all.empty()) runUpdates<false>(frameUpdaters_);
    if (!taps_.idle()) taps_.deliver(*this);
    if (!sequences_.empty()) runSequences();
    if (!lateUpdaters_.all.empty()) runUpdates<true>(lateUpdaters_);

    if (!delayed_.empty()) runDelayedDestroys();
    if (!destroyed_.empty() || sequencesToTidy()) freeDestroyed();
    if (pendingScene_) performSceneLoad();
    // What this frame made is drawn where its anchor holds it.
    holdAnchors();
}

void Engine::holdAnchors() {
    if (!anchors_.holds(camera_, nextSerial_)) anchors_.hold(camera_, order_, nextSerial_);
}

// ---- scenes ----

namespace {

std::string askedByText(std::string_view askedBy) {
    return askedBy.empty() ? std::string() : " (asked by " + std::string(askedBy) + ")";
}

}  // namespace

bool Engine::loadScene(const std::string& name, std::string_view askedBy) {
    if (name.empty()) {
        log_.write("Cannot load scene ''" + askedByText(askedBy) + ": no scene name was given");
        return false;
    }
    if (!scenes_ || !scenes_->hasScene(name)) {
        log_.write("Cannot load scene '" + name + "'" + askedByText(askedBy) +
                   ": it is not in the build list");
        return false;
    }
    pendingScene_ = name;
    return true;
}

bool Engine::loadScene(int buildIndex, std::string_view askedBy) {
    const auto name = scenes_ ? scenes_->sceneAt(buildIndex) : std::nullopt;
    if (!name) {
        log_.write("Cannot load scene number " + std::to_string(buildIndex) + askedByText(askedBy) +
                   ": the build list has no such entry");
        return false;
    }
    pendingScene_ = *name;
    return true;
}

bool Engine::loadSceneNow(const std::string& name, std::string* error) {
    if (!scenes_ || !scenes_->hasScene(name)) {
        const std::string line = "Cannot load scene '" + name + "': it is not in the build list";
        if (error)
            *error = line;
        else
            log_.write(line);
        return false;
    }
    return commitScene(name, error);
}

void Engine::performSceneLoad() {
    if (!pendingScene_) return;
    const std::string name = *pendingScene_;
    pendingScene_.reset();
    commitScene(name, nullptr);
}

void Engine::unloadScene() {
    const std::vector<GameObject*> objects = order_;
    for (GameObject* o : objects) {
        if (!o->parent_) destroy(o);
    }
    const std::vector<GameObject*> templates = sceneTemplates_;
    for (GameObject* t : templates)
        destroy(t);
    delayed_.clear();
    freeDestroyed();
}

bool Engine::commitScene(const std::string& name, std::string* error) {
    StagedScene staged;
    std::string problem;
    if (!scenes_->stage(*this, name, staged, problem)) {
        if (error)
            *error = problem;
        else
            log_.write(problem);
        return false;
    }
    unloadScene();
    std::vector<GameObject*> added;
    for (GameObject* root : staged.roots)
        collectTree(*root, added);
    for (GameObject* o : added) {
        o->isTemplate_ = false;
        o->serial_ = nextSerial_++;
        order_.push_back(o);
    }
    hierarchyChanged();
    for (GameObject* t : staged.templates)
        sceneTemplates_.push_back(t);
    activeScene_ = name;
    input_.newScreen();
    focus_.newScreen();
    time_.resetSceneClock();
    // A copy: the watcher may put itself down while it is told.
    if (sceneWatcher_) {
        const auto watcher = sceneWatcher_;
        watcher(name);
    }
    if (staged.cameraHalfHeight) camera_.halfHeight = *staged.cameraHalfHeight;
    holdAnchors();
    for (GameObject* o : added) {
        for (std::size_t i = 0; i < o->behaviours_.size() && !o->destroyed_; ++i) {
            runCreation(*o->behaviours_[i]);
        }
    }
    for (const auto& start : registry_.sceneStarts())
        start(*this);
    return true;
}

}  // namespace platform
