/*
 * Turns the engine's live objects into one JSON document. dumpScene puts the scene name, frame
 * count and time around a list that objectJson fills one object at a time. Behaviour fields save
 * themselves and call back to refJson for references, so a referenced object is written as its
 * path and never nested.
 */
#include "platform/SceneDump.h"

#include "platform/Engine.h"

namespace platform {

using nlohmann::json;

namespace {

// A braced list of plain numbers becomes a JSON array; a list of pairs that start with a string,
// as in refJson, becomes an object.
json vec(const Vec3& v) {
    return {v.x, v.y, v.z};
}
json color(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// An empty reference becomes null. The two keys are the ones SceneLoader reads when it resolves a
// reference.
json refJson(const ObjectRef& ref) {
    const GameObject* o = ref.get();
    if (!o) return nullptr;
    if (o->isTemplate()) return {{"template", o->path()}};
    return {{"ref", o->path()}};
}

json objectJson(const GameObject& o) {
    json j;
    j["path"] = o.path();
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    j["position"] = vec(o.position());
    // This is the object's own scale, without the scales of its parents.
    j["scale"] = vec(o.localScale);
    j["rotation"] = vec(o.eulerAngles());
    if (o.text) j["text"] = o.text->text;
    if (o.renderer) {
        j["renderer"] = {{"enabled", o.renderer->enabled},
                         {"color", color(o.renderer->material.color)},
                         {"texture", o.renderer->material.mainTexture.name}};
    }
    if (o.collider) j["collider"] = {{"enabled", o.collider->enabled.get()}};
    // Starts as an array, so an object without behaviours gives an empty list and not null.
    json behaviours = json::array();
    for (const auto& b : o.behaviours()) {
        json fields = json::object();
        for (const auto& f : b->type().fields)
            fields[f->name()] = f->save(*b, refJson);
        behaviours.push_back(
            {{"type", b->type().name}, {"enabled", b->enabled}, {"fields", fields}});
    }
    j["behaviours"] = behaviours;
    return j;
}

}  // namespace

json dumpScene(Engine& engine) {
    json objects = json::array();
    for (GameObject* o : engine.liveObjects())
        objects.push_back(objectJson(*o));
    return {{"scene", engine.activeSceneName()},
            {"frame", engine.time().frameCount()},
            {"time", engine.time().timeExact()},
            {"objects", objects}};
}

}  // namespace platform
