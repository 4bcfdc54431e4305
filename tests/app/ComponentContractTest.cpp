// What every registered component type promises, checked over the registry
// from each type's own field declarations (describe), so a new component is
// covered the day it is registered:
//   - its field names are unique;
//   - every declared field set from a scene file reads back what the file
//     says;
//   - a spawned copy equals its original field by field;
//   - resetStatics puts every declared static back to its program-start value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "support/TestEngine.h"

namespace {

using namespace platform;

// Values here are plain: links and assets stay empty.
class PlainContext : public FieldContext {
public:
    // Returns false with a reason instead of an empty link, so a load that asks for one fails and
    // the caller sees it as a refused value.
    bool resolveLink(const FieldValue&, LinkValue&, std::string& error) override {
        error = "no links here";
        return false;
    }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&, std::string& error) override {
        error = "no assets here";
        return nullptr;
    }
};

// ---- values ------------------------------------------------------------------

bool sameValue(const FieldValue& a, const FieldValue& b) {
    // Different kinds are never equal. The check also guards the code below, which dereferences
    // b.as<...>() without testing it because a and b now hold the same kind.
    if (a.v.index() != b.v.index()) return false;
    if (auto* x = a.as<double>()) {
        double y = *b.as<double>();
        // The slack is relative above 1 and absolute below it: 1000 may be off by 0.01, 0.5 by
        // 0.00001. That is wider than the rounding of the nine digits toJson writes. A NaN equals
        // nothing, itself included.
        return std::fabs(*x - y) <= 1e-5 * std::max(1.0, std::fabs(*x));
    }
    if (auto* x = a.as<bool>()) return *x == *b.as<bool>();
    if (auto* x = a.as<std::string>()) return *x == *b.as<std::string>();
    if (auto* x = a.as<FieldList>()) {
        const FieldList& y = *b.as<FieldList>();
        // Lists match position by position, and the size test keeps y[i] in range.
        if (x->size() != y.size()) return false;
        for (size_t i = 0; i < x->size(); ++i)
            if (!sameValue((*x)[i], y[i])) return false;
        return true;
    }
    // A FieldMap is compared as an ordered sequence of pairs, so the same members in another order
    // count as different.
    if (auto* x = a.as<FieldMap>()) {
        const FieldMap& y = *b.as<FieldMap>();
        if (x->size() != y.size()) return false;
        for (size_t i = 0; i < x->size(); ++i)
            if ((*x)[i].first != y[i].first || !sameValue((*x)[i].second, y[i].second)) return false;
        return true;
    }
    // Links and assets are equal when they point at the same object. Two separate objects with the
    // same contents are not.
    if (auto* x = a.as<LinkValue>()) return x->object == b.as<LinkValue>()->object;
    if (auto* x = a.as<std::shared_ptr<Asset>>()) return *x == *b.as<std::shared_ptr<Asset>>();
    return true;  // both null
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Without the cast, a UTF-8 byte above 0x7f is negative where char is signed, and would be
        // taken for a control character.
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The value as a scene file writes it. Links and assets are written empty.
std::string toJson(const FieldValue& v) {
    if (auto* x = v.as<bool>()) return *x ? "true" : "false";
    if (auto* x = v.as<double>()) {
        char buf[40];
        // Nine significant digits are enough to get a float back exactly. Whole values come out
        // without a decimal point: 3.0 is written as 3.
        std::snprintf(buf, sizeof buf, "%.9g", *x);
        return buf;
    }
    if (auto* x = v.as<std::string>()) return jsonText(*x);
    if (auto* x = v.as<FieldList>()) {
        std::string out = "[";
        for (size_t i = 0; i < x->size(); ++i) out += (i ? ", " : "") + toJson((*x)[i]);
        return out + "]";
    }
    if (auto* x = v.as<FieldMap>()) {
        std::string out = "{";
        for (size_t i = 0; i < x->size(); ++i)
            out += (i ? ", " : "") + jsonText((*x)[i].first) + ": " + toJson((*x)[i].second);
        return out + "}";
    }
    // Links, assets and empty values all end here, because null is the one form that needs nothing
    // resolved.
    return "null";
}

// Values unlike `v` of the same form, the likeliest to be accepted first.
std::vector<FieldValue> variantsOf(const FieldValue& v) {
    // The order of the candidates matters, because callers try them from the front and stop at the
    // first that suits.
    if (auto* b = v.as<bool>()) return {FieldValue{!*b}};
    if (auto* d = v.as<double>()) {
        const double x = *d;
        // Away from the ends of 0..1 ranges and whole where the value is.
        if (x >= 1) return {FieldValue{x - 1}, FieldValue{x + 1}};
        // A fraction is halved first so that it stays inside a 0..1 range: 0.5 gives 0.25, then
        // 1.5. From 1 upwards the steps are whole: 5 gives 4, then 6.
        if (x > 0) return {FieldValue{x / 2}, FieldValue{x + 1}};
        if (x == 0) return {FieldValue{1.0}, FieldValue{0.5}};
        // A negative value moves towards zero without passing it: -3 becomes -2, -1 becomes 0, and
        // -0.5 becomes -0.25 because adding 1 would make it positive.
        return {FieldValue{x + 1 <= 0 ? x + 1 : x / 2}};
    }
    if (v.as<std::string>()) return {FieldValue{std::string("contract text")}};
    if (auto* l = v.as<FieldList>()) {
        std::vector<FieldValue> out;
        if (!l->empty()) {
            // Only the first element is varied, once for each of its own variants, and then the
            // list is cut by one. [1, 2] gives [0, 2], [2, 2] and finally [1].
            for (const FieldValue& first : variantsOf(l->front())) {
                FieldList changed = *l;
                changed.front() = first;
                out.emplace_back(changed);
            }
            FieldList shorter(l->begin(), l->end() - 1);
            out.emplace_back(shorter);
        } else {
            // An empty list does not show what its elements are, so numbers, text and booleans are
            // offered in turn and the field's own loader decides which it takes.
            out.emplace_back(FieldList{FieldValue{1.0}, FieldValue{2.0}});
            out.emplace_back(FieldList{FieldValue{std::string("contract text")}});
            out.emplace_back(FieldList{FieldValue{true}});
        }
        return out;
    }
    if (auto* m = v.as<FieldMap>()) {
        // Each member changed in turn, all at once first.
        FieldMap all = *m;
        // Each member takes the first of its own variants, found by recursion, and a member that
        // has none keeps its value. {x: 0, y: 2} becomes {x: 1, y: 1}. If no member can vary, the
        // one candidate equals the input.
        for (auto& [key, member] : all) {
            auto changes = variantsOf(member);
            if (!changes.empty()) member = changes.front();
        }
        return {FieldValue{all}};
    }
    return {};  // links, assets and empty values stay as they are
}

// ---- one component type -------------------------------------------------

FieldValue saved(Component& c, std::string_view field) {
    // The fields are described afresh on each call, so the entry found points into the component
    // passed in and the value is the one it holds now.
    Fields f;
    c.describe(f);
    const FieldEntry* e = f.find(field);
    // An undeclared name gives an empty value, which sameValue finds unequal to anything but
    // another empty value.
    return e ? e->ops->save(e->ptr) : FieldValue{};
}

// A value for `field` that differs from the default, loads and reads back, or
// the default itself when no such value is accepted (enums, clamped ranges).
FieldValue changedValue(Component& c, const FieldEntry& field, std::string& mismatch) {
    PlainContext context;
    // Taken before any candidate is loaded, because it is both what the component is put back to
    // and the answer when no candidate works.
    FieldValue original = field.ops->save(field.ptr);
    for (const FieldValue& candidate : variantsOf(original)) {
        Fields f;
        c.describe(f);
        std::string error;
        // A refused candidate is no failure. The next one is tried, and mismatch stays untouched.
        if (!loadFields(FieldMap{{std::string(field.name), candidate}}, f, context, error)) continue;
        // Read back before the restore below, which overwrites the candidate in the component.
        const FieldValue back = saved(c, field.name);
        std::string restoreError;
        Fields again;
        c.describe(again);
        // The default goes back in before the verdict, so the next candidate, or the next field
        // the caller probes, starts from an unchanged component.
        loadFields(FieldMap{{std::string(field.name), std::as_const(original)}}, again, context, restoreError);
        if (sameValue(candidate, back)) return candidate;
        // An accepted value that reads back differently is noted, and the search goes on. The note
        // stays even if a later candidate succeeds, so a caller that checks mismatch still hears
        // of it.
        mismatch = toJson(candidate) + " read back as " + toJson(back);
    }
    // An enum written by name that took none of the texts: it also takes its
    // number, and reads back as the name of that value.
    if (original.as<std::string>() && mismatch.empty()) {
        // Zero comes last because it is a likely default. For an enum whose default is number 1,
        // the 1 reads back unchanged, so 2 is tried next, and 0 is left for an enum that refuses
        // 2.
        for (double n : {1.0, 2.0, 0.0}) {
            Fields f;
            c.describe(f);
            std::string error;
            if (!loadFields(FieldMap{{std::string(field.name), FieldValue{n}}}, f, context, error)) continue;
            FieldValue back = saved(c, field.name);
            Fields again;
            c.describe(again);
            loadFields(FieldMap{{std::string(field.name), std::as_const(original)}}, again, context, error);
            // The name is returned and not the number, since the name is what a later save gives
            // and what callers compare with.
            if (back.as<std::string>() && !sameValue(back, original)) return back;
        }
    }
    // Nothing different was accepted. The field still goes through the caller's check with its
    // default, which shows less because an ignored field would look the same.
    return original;
}

// Registers the components first, so a test can call this without other setup. Types without a
// create function are left out, as the tests add each type to an object. The pointers are the
// registry's own entries, which lets tests recognise a component by comparing type addresses.
std::vector<const ComponentType*> creatableTypes() {
    app::registerAllComponents();
    auto& registry = ComponentRegistry::instance();
    std::vector<const ComponentType*> out;
    for (const std::string& name : registry.typeNames())
        if (const ComponentType* t = registry.find(name); t && t->create) out.push_back(t);
    return out;
}

// Statics outlive a test's engine, so they are reset before the test, against leftovers from
// earlier ones, and after it, against its own changes. The captured log supplies the message when
// a scene fails to start.
struct ComponentContract : ::testing::Test {
    LogCapture log;
    void SetUp() override { Engine::resetStatics(); }
    void TearDown() override { Engine::resetStatics(); }
};

// The tests below loop over whatever the registry holds and would pass on an empty one. These
// names make sure that there is something to loop over.
TEST_F(ComponentContract, TheRegistryHoldsTheGamesComponents) {
    const auto types = creatableTypes();
    std::set<std::string> names;
    for (const ComponentType* t : types) names.insert(t->name);
    for (const char* expected : {"Gun", "GunHanddle", "FPSInputControllerMobile", "DamageManager", "ScoreManager",
                                 "HitCounter", "RigidBody", "BoxCollider", "AudioSource", "UIButton"})
        EXPECT_TRUE(names.count(expected)) << expected;
}

TEST_F(ComponentContract, FieldNamesAreUnique) {
    testsupport::TestEngine engine;
    for (const ComponentType* type : creatableTypes()) {
        SceneObject& holder = engine.createTemplate("Holder");
        Component* c = holder.addComponent(*type);
        ASSERT_NE(c, nullptr) << type->name;
        Fields f;
        c->describe(f);
        std::set<std::string_view> seen;
        // insert reports false in second when the name was already there. Lookups such as saved go
        // by name alone, so they could not tell two fields of one name apart.
        for (const FieldEntry& e : f.entries()) EXPECT_TRUE(seen.insert(e.name).second) << type->name << "." << e.name;
    }
}

TEST_F(ComponentContract, EveryFieldSetFromASceneFileReadsBackAsWritten) {
    for (const ComponentType* type : creatableTypes()) {
        SCOPED_TRACE(type->name);
        // A new engine for each type, because each round adds its own content system and a scene
        // under the same name.
        testsupport::TestEngine engine;
        // The values: each field changed from its default where it can be.
        SceneObject& probeHolder = engine.createTemplate("Probe");
        Component* probe = probeHolder.addComponent(*type);
        Fields declared;
        probe->describe(declared);
        FieldMap written;
        for (const FieldEntry& e : declared.entries()) {
            std::string mismatch;
            // changedValue puts the default back after each accepted candidate, so a field's value
            // is found while the fields before it are at their defaults again.
            written.emplace_back(std::string(e.name), changedValue(*probe, e, mismatch));
            EXPECT_TRUE(mismatch.empty()) << type->name << "." << e.name << ": " << mismatch;
        }
        std::string fields;
        for (const auto& [name, value] : written) fields += (fields.empty() ? "" : ", ") + jsonText(name) + ": " + toJson(value);

        // The subject stays inactive, so nothing but the file has set it.
        auto files = std::make_shared<MemoryFiles>();
        files->put("scenes/Contract.json", "[{\"name\": \"Subject\", \"active\": false, \"components\": [{\"type\": " +
                                               jsonText(type->name) + ", \"fields\": {" + fields + "}}]}]");
        auto& content = engine.addSystem<ContentSystem>(files, app::gameAssetKinds());
        engine.scenes().add("Contract", content.sceneEntry("scenes/Contract.json"));
        // Emptied just before the start, so that the first line shown on failure comes from this
        // scene and not from the setup.
        log.clear();
        ASSERT_TRUE(engine.startScene("Contract")) << (log.lines().empty() ? "" : log.lines().front());
        SceneObject* subject = nullptr;
        for (SceneObject* o : engine.sceneObjects())
            if (o->name() == "Subject") subject = o;
        ASSERT_NE(subject, nullptr);
        Component* loaded = nullptr;
        // Matched by the address of the type entry, the same pointer the registry handed out.
        for (const auto& c : subject->components())
            if (&c->type() == type) loaded = c.get();
        ASSERT_NE(loaded, nullptr);
        for (const auto& [name, value] : written)
            EXPECT_TRUE(sameValue(value, saved(*loaded, name)))
                << type->name << "." << name << ": wrote " << toJson(value) << ", read " << toJson(saved(*loaded, name));
    }
}

TEST_F(ComponentContract, ASpawnedCopyEqualsItsOriginalFieldByField) {
    testsupport::TestEngine engine;
    for (const ComponentType* type : creatableTypes()) {
        SCOPED_TRACE(type->name);
        SceneObject& original = engine.createTemplate("Original");
        Component* c = original.addComponent(*type);
        Fields declared;
        c->describe(declared);
        PlainContext context;
        for (const FieldEntry& e : declared.entries()) {
            std::string mismatch;
            FieldValue value = changedValue(*c, e, mismatch);
            Fields f;
            c->describe(f);
            std::string error;
            // changedValue left the default in place, so the chosen value is loaded once more to
            // stay. The result is not checked, because the comparison below is between the two
            // components and not with this value.
            loadFields(FieldMap{{std::string(e.name), std::move(value)}}, f, context, error);
        }
        original.setActive(false);  // the copy stays asleep: nothing but the copy sets it
        SceneObject* copy = engine.spawn(original);
        ASSERT_NE(copy, nullptr);
        Component* copied = nullptr;
        for (const auto& k : copy->components())
            if (&k->type() == type) copied = k.get();
        ASSERT_NE(copied, nullptr);
        for (const FieldEntry& e : declared.entries())
            EXPECT_TRUE(sameValue(saved(*c, e.name), saved(*copied, e.name)))
                << type->name << "." << e.name << ": " << toJson(saved(*c, e.name)) << " copied as "
                << toJson(saved(*copied, e.name));
        // One engine serves the whole loop, so the copy is removed before the next type has its
        // turn.
        engine.destroy(copy);
    }
}

// Values of the statics a type declares, as saved.
FieldMap staticValues(const ComponentType& type) {
    // The type must have describeStatics, which the caller checks before calling. The result holds
    // saved values and not pointers, so it keeps its state while the statics themselves change.
    Fields f;
    type.describeStatics(f);
    FieldMap out;
    for (const FieldEntry& e : f.entries()) out.emplace_back(std::string(e.name), e.ops->save(e.ptr));
    return out;
}

// Not a fixture: the statics are read before anything resets them.
TEST(ComponentStatics, ResetStaticsPutsEveryDeclaredStaticBackToItsProgramStartValue) {
    const auto types = creatableTypes();
    std::vector<std::pair<const ComponentType*, FieldMap>> atStart;
    for (const ComponentType* type : types) {
        // Reported without stopping, so the remaining types are still checked. The opposite case,
        // declared statics without a reset, is recorded below and fails the last comparison if its
        // values stay changed.
        if (type->resetsStatics && !type->describeStatics)
            ADD_FAILURE() << type->name << " resets statics but declares none (describeStatics)";
        if (type->describeStatics) atStart.emplace_back(type, staticValues(*type));
    }
    ASSERT_FALSE(atStart.empty());
    PlainContext context;
    for (const auto& [type, values] : atStart) {
        Fields f;
        type->describeStatics(f);
        for (const FieldEntry& e : f.entries()) {
            for (const FieldValue& v : variantsOf(e.ops->save(e.ptr))) {
                std::string error;
                // Stops at the first variant the static accepts. One that accepts none keeps its
                // value.
                if (e.ops->load(v, e.ptr, context, error)) break;
            }
        }
        // At least one static of the type must have moved, or the comparison after the reset would
        // pass without proving anything.
        EXPECT_FALSE(sameValue(FieldValue{staticValues(*type)}, FieldValue{FieldMap(values)}))
            << type->name << ": its statics did not change";
    }
    // A single reset after the statics of every recorded type have been changed, so the types are
    // checked together and not one at a time.
    Engine::resetStatics();
    for (const auto& [type, values] : atStart)
        EXPECT_TRUE(sameValue(FieldValue{staticValues(*type)}, FieldValue{FieldMap(values)}))
            << type->name << ": " << toJson(FieldValue{staticValues(*type)}) << " after the reset, "
            << toJson(FieldValue{FieldMap(values)}) << " at program start";
}

}  // namespace
