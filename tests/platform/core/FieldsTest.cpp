// Field codecs: authored values that do not fit their field are refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Fields.h"

using namespace platform;

namespace {

// Both resolvers fail with a message, which suits a record of plain numbers: nothing in Record
// asks for a link or an asset.
struct NoLinks : FieldContext {
    bool resolveLink(const FieldValue&, LinkValue&, std::string& e) override { e = "no links"; return false; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&, std::string& e) override {
        e = "no assets";
        return nullptr;
    }
};

struct Record {
    uint8_t small = 1;
    unsigned count = 2;
    int whole = 3;
    float f = 4;
    // The Fields refer to this record's members: the test below loads through f and then reads the
    // results from ok, so the record has to outlive them.
    void describe(Fields& fl) { fl.field("small", small).field("count", count).field("whole", whole).field("f", f); }
};

TEST(Fields, NumbersOutsideTheirFieldAreRefusedWithTheFieldsName) {
    const std::tuple<const char*, double, const char*> cases[] = {
        {"small", 300, "small: number out of range"},
        {"count", -1, "count: number out of range"},
        {"whole", 2.5, "whole: expected a whole number"},
        {"whole", 1e12, "whole: number out of range"},
        {"f", 1e300, "f: number out of range"},
    };
    for (const auto& [key, value, message] : cases) {
        Record r;
        Fields f;
        r.describe(f);
        NoLinks ctx;
        std::string err;
        FieldMap m{{key, FieldValue(value)}};
        EXPECT_FALSE(loadFields(m, f, ctx, err)) << key;
        // A substring match, so the message may have more text around it, but the field's name
        // must come straight before the fault.
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
    Record ok;
    Fields f;
    ok.describe(f);
    NoLinks ctx;
    std::string err;
    // 255 is the largest value a uint8_t holds, so the limit itself is accepted. The key f is left
    // out, and the load still succeeds.
    EXPECT_TRUE(loadFields({{"small", FieldValue(255.0)}, {"count", FieldValue(7.0)}, {"whole", FieldValue(-9.0)}}, f,
                           ctx, err))
        << err;
    EXPECT_EQ(ok.small, 255);
    EXPECT_EQ(ok.count, 7u);
    EXPECT_EQ(ok.whole, -9);
}

}  // namespace
