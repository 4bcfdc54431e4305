/*
 * Makes named assets from JSON definitions when they are first asked for and keeps the outcome,
 * good or bad, for later requests. find() picks the Kind for the C++ type; make() indexes that
 * kind's folder once, runs its generator and charges the cost to the kind's budget. Generators get
 * a context built on resolver(), which leads back into find(), so one make() can run inside
 * another. checkAll() takes the same path for every definition and gathers the problems.
 */
#include "platform/content/AssetLibrary.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/content/SoundGenerator.h"
#include "platform/content/TextureGenerator.h"

namespace platform {
namespace {

// Reads a generator recipe from its definition, checks it and runs it.
template <class Recipe, class Generate, class Cost>
std::shared_ptr<Asset> makeGenerated(const JsonFile& file, const JsonMember& def, FieldContext& ctx,
                                     Problems& problems, Generate generate, Cost cost) {
    Recipe recipe;
    Fields fields;
    // Ties the fields to this recipe's members, so that loading through them fills in the recipe
    // that is checked and run below.
    recipe.describe(fields);
    if (!loadJsonFields(file, def.value, fields, ctx, problems)) return nullptr;
    std::string error;
    if (!recipe.check(error)) {
        problems.add(Where::at(file, def.value), error);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = generate(recipe);
    asset->name = def.key;
    // Has to be in the same measure as the budget's total, because withinBudget adds it to what
    // was spent.
    asset->makeCost = cost(recipe);
    return asset;
}

std::string typeName(std::type_index type) {
    int status = 0;
    // The result is allocated with malloc, hence the free below, which also accepts null. When
    // demangling fails, the raw type name is returned.
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : type.name();
    std::free(d);
    return out;
}

}  // namespace

AssetKinds AssetKinds::standard() {
    AssetKinds kinds;
    // Costs and the total are compared in single pixel steps; the 1e6 only scales the numbers in
    // the budget message, where a total of 250e6 would read as 250 million.
    kinds.add({"texture", "art", typeid(Texture),
               [](const JsonFile& f, const JsonMember& d, FieldContext& c, Problems& p) {
                   return makeGenerated<TextureRecipe>(f, d, c, p, paintTexture,
                                                       [](const TextureRecipe& r) { return r.paintWork(); });
               },
               {TextureRecipe::kMaxTotalPaintWork, "million pixel steps of painting", 1e6}});
    kinds.add({"sound", "sound", typeid(AudioClip),
               [](const JsonFile& f, const JsonMember& d, FieldContext& c, Problems& p) {
                   return makeGenerated<SoundRecipe>(f, d, c, p, synthesize,
                                                     [](const SoundRecipe& r) { return r.voiceSeconds(); });
               },
               {SoundRecipe::kMaxTotalVoiceSeconds, "voice-seconds of synthesis", 1}});
    return kinds;
}

AssetKinds& AssetKinds::add(AssetKind kind) {
    // A kind for a type that is already present replaces that entry in place, so find() has at
    // most one match per type and a caller can exchange a standard kind.
    for (auto& k : kinds_) {
        if (k.type == kind.type) {
            k = std::move(kind);
            return *this;
        }
    }
    kinds_.push_back(std::move(kind));
    return *this;
}

const AssetKind* AssetKinds::find(std::type_index type) const {
    for (const auto& k : kinds_)
        if (k.type == type) return &k;
    return nullptr;
}

// ---- library -------------------------------------------------------------

struct AssetLibrary::Kind {
    // Both pointers lead into a JsonFile that Kind::files keeps alive.
    struct Definition {
        const JsonFile* file = nullptr;
        const JsonMember* member = nullptr;
    };
    // The outcome for one name. A finished entry without an asset has at least one problem line;
    // making is set while the generator runs.
    struct Made {
        std::shared_ptr<Asset> asset;
        std::vector<std::string> problems;
        bool making = false;
    };

    const AssetKind* kind = nullptr;
    bool indexed = false;
    Problems indexProblems;
    std::vector<std::shared_ptr<const JsonFile>> files;
    std::unordered_map<std::string, Definition> definitions;
    std::unordered_map<std::string, Made> made;
    double spent = 0;  // cost of everything made so far
};

bool AssetLibrary::withinBudget(Kind& kind, const Asset& asset) {
    // A total of 0 or less means no limit, and nothing is counted then.
    if (kind.kind->budget.total <= 0) return true;
    // A refused asset is not charged, so a cheaper one may still fit: with a total of 10 and 7
    // spent, a cost of 4 is refused and a cost of 3 passes.
    if (kind.spent + asset.makeCost > kind.kind->budget.total) return false;
    kind.spent += asset.makeCost;
    return true;
}

AssetLibrary::AssetLibrary(std::shared_ptr<const ContentFiles> files, AssetKinds kinds)
    : files_(std::move(files)), kinds_(std::move(kinds)) {
    for (const auto& k : kinds_.all()) {
        state_.push_back(std::make_unique<Kind>());
        // Points at an entry of the library's own kinds_, so that list must not change from here
        // on.
        state_.back()->kind = &k;
    }
}

AssetLibrary::~AssetLibrary() = default;

AssetLibrary::Kind* AssetLibrary::kindFor(std::type_index type) {
    for (auto& k : state_)
        if (k->kind->type == type) return k.get();
    return nullptr;
}

void AssetLibrary::index(Kind& kind) {
    if (kind.indexed) return;
    // Set before the work, so the folder is read once even when it is empty or its files are bad.
    kind.indexed = true;
    for (const std::string& path : files_->list(kind.kind->folder)) {
        std::string error;
        auto text = files_->read(path);
        auto json = text ? JsonFile::parse(files_->display(path), std::move(*text), error) : nullptr;
        if (!json) {
            // Without text the read failed and whyUnreadable gives the reason; with text the
            // parser left it in error. Either way the other files are still indexed.
            kind.indexProblems.add(text ? error : files_->display(path) + ": " + files_->whyUnreadable(path));
            continue;
        }
        if (!json->root().isMap()) {
            kind.indexProblems.add(Where::at(*json, json->root()),
                                   "an asset file is a map from " + kind.kind->name + " names to definitions");
            continue;
        }
        for (const auto& m : json->root().members) {
            // emplace keeps the first definition of a name, and a later one is only reported. The
            // stored pointers stay good when json moves into kind.files below, since moving the
            // shared_ptr leaves the JsonFile where it is.
            auto [it, fresh] = kind.definitions.emplace(m.key, Kind::Definition{json.get(), &m});
            if (!fresh)
                kind.indexProblems.add(Where::key(*json, m), kind.kind->name + " \"" + m.key +
                                                                  "\" is also defined in " + it->second.file->name());
        }
        kind.files.push_back(std::move(json));
    }
}

std::shared_ptr<Asset> AssetLibrary::find(std::type_index type, const std::string& name, std::string& error) {
    Kind* kind = kindFor(type);
    if (!kind) {
        error = "no asset kind is registered for " + typeName(type) + " (\"" + name + "\")";
        return nullptr;
    }
    return make(*kind, name, error);
}

std::shared_ptr<Asset> AssetLibrary::make(Kind& kind, const std::string& name, std::string& error) {
    if (auto it = kind.made.find(name); it != kind.made.end()) {
        const Kind::Made& m = it->second;
        // An entry still being made means that a generator further up the call stack asked for it
        // again through the resolver, as when A needs B and B needs A. Returning its null asset
        // with an error ends the loop.
        if (m.making) error = kind.kind->name + " \"" + name + "\" refers to itself";
        else if (!m.asset) error = kind.kind->name + " \"" + name + "\" could not be made: " + m.problems.front();
        return m.asset;
    }
    index(kind);
    auto def = kind.definitions.find(name);
    if (def == kind.definitions.end()) {
        // An unknown name gets no entry in made, so every request for it comes through here and
        // receives this error.
        error = "no " + kind.kind->name + " \"" + name + "\" (" + kind.kind->name + "s are defined in " +
                kind.kind->folder + "/*.json)";
        return nullptr;
    }
    // Marked before the generator runs, so that a nested request for the same name meets the check
    // above.
    kind.made[name].making = true;
    Problems problems;
    AssetOnlyContext ctx(resolver());
    std::shared_ptr<Asset> asset;
    try {
        asset = kind.kind->make(*def->second.file, *def->second.member, ctx, problems);
    } catch (const std::exception& e) {
        // An exception becomes an ordinary problem at the definition, so the steps below still
        // clear the making flag and record the failure.
        problems.add(Where::at(*def->second.file, def->second.member->value), e.what());
    }
    // The cost is read from the finished asset, so the check comes after the making. Assets it
    // asked for on the way have already been charged.
    if (asset && !withinBudget(kind, *asset)) {
        problems.add(Where::at(*def->second.file, def->second.member->value),
                     "the content's " + kind.kind->name + "s would take more than the budget of " +
                         std::to_string(static_cast<long long>(kind.kind->budget.total / kind.kind->budget.unitScale)) +
                         " " + kind.kind->budget.unit + " with this one (" +
                         std::to_string(static_cast<long long>(asset->makeCost / kind.kind->budget.unitScale)) +
                         "); make the " + kind.kind->name + "s cheaper");
        asset = nullptr;
    }
    Kind::Made& m = kind.made[name];
    m.making = false;
    m.asset = asset;
    // Keeps the rule that a failed entry has at least one line, which the front() calls here and
    // at the top rely on.
    if (!asset && problems.empty()) problems.add(Where::at(*def->second.file, def->second.member->value), "not made");
    m.problems = problems.lines();
    if (!asset) error = kind.kind->name + " \"" + name + "\" could not be made: " + m.problems.front();
    return asset;
}

AssetResolver AssetLibrary::resolver() {
    // The returned function holds a plain pointer to this library and must not outlive it.
    return [this](std::type_index type, const std::string& name, std::string& error) { return find(type, name, error); };
}

void AssetLibrary::checkAll(Problems& problems) {
    for (auto& kind : state_) {
        index(*kind);
        for (const auto& line : kind->indexProblems.lines()) problems.add(line);
        std::vector<std::string> names;
        for (const auto& [name, def] : kind->definitions) names.push_back(name);
        // The definitions sit in an unordered map; sorting gives the report, and the order in
        // which assets use up the budget, a fixed sequence.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            std::string error;
            if (make(*kind, name, error)) continue;
            // These names come from the definitions, so make() has left an entry for each. The
            // entry has the full list of problems, while error has only the first.
            for (const auto& line : kind->made[name].problems) problems.add(line);
        }
    }
}

// Reads the folder of the matching kind if that hasn't happened yet, but makes no asset. A kind
// name that matches nothing gives an empty list.
std::vector<std::string> AssetLibrary::names(const std::string& kindName) {
    std::vector<std::string> out;
    for (auto& kind : state_) {
        if (kind->kind->name != kindName) continue;
        index(*kind);
        for (const auto& [name, def] : kind->definitions) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
