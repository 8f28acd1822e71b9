// The tick-label reader on a table of labels rendered by FreeType in four
// faces at digit heights 6, 8 and 10 px, anti-aliased and one-bit
// (tests/charts/axes/make_label_table.py).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "axes/GlyphReader.h"
#include "axes/LabelValue.h"
#include "axes/TextBoxes.h"
#include "support/PngFile.h"

namespace {

struct TableLabel {
    std::string face, mode, text;
    int height;
    platform::Rect box;
};

std::vector<TableLabel> readTable() {
    std::ifstream in(std::string(VELMORA_AXES_FIXTURES) + "/labels.txt");
    std::vector<TableLabel> labels;
    TableLabel l;
    while (in >> l.face >> l.height >> l.mode >> l.box.left >> l.box.top >> l.box.right >> l.box.bottom >> l.text) {
        for (char& c : l.face)
            if (c == '_') c = ' ';
        labels.push_back(l);
    }
    return labels;
}

const axes::TemplateFace& face(const std::string& name) {
    for (const axes::TemplateFace& f : axes::builtInFaces())
        if (f.name == name) return f;
    throw std::runtime_error("no face " + name);
}

// The reading of one label of the table, as the finder makes it.
axes::LabelReading readAt(const axes::InkMap& map, const TableLabel& l) {
    const std::vector<axes::TextBox> texts = axes::groupIntoTexts(axes::findBlobs(map, l.box));
    if (texts.size() != 1) return {};
    return axes::readLabel(map, texts[0], face(l.face));
}

}  // namespace

// Whether a reading the fit would trust stands for the label's value (a
// decimal comma read as a point still does: 3,5 and 3.5 are one value).
bool keepsValue(const axes::LabelReading& r, const std::string& truth) {
    const std::vector<axes::LabelValue> read = axes::labelValues(r.text), right = axes::labelValues(truth);
    if (read.empty()) return true;  // no number: nothing is set from it
    for (const axes::LabelValue& v : read)
        for (const axes::LabelValue& t : right)
            if (v.value == t.value) return true;
    return false;
}

TEST(AxesRecogniser, ReadsTheLabelTableInEveryFaceAndSize) {
    const std::vector<TableLabel> labels = readTable();
    ASSERT_GT(labels.size(), 300u);
    const axes::InkMap map = axes::InkMap::of(testpng::readPng(std::string(VELMORA_AXES_FIXTURES) + "/labels.png"));
    struct Tally {
        int right = 0, all = 0, misread = 0;
    };
    std::map<int, Tally> bySize;  // digit height
    for (const TableLabel& l : labels) {
        const axes::LabelReading r = readAt(map, l);
        Tally& t = bySize[l.height];
        ++t.all;
        if (r.complete && r.text == l.text) ++t.right;
        if (r.complete && !keepsValue(r, l.text)) {
            ++t.misread;
            if (l.height >= 8) ADD_FAILURE() << l.face << " " << l.height << " px " << l.mode << ": '" << l.text << "' read as '" << r.text << "'";
        }
    }
    for (const auto& [height, t] : bySize)
        std::printf("digits %d px: %d of %d read, %d misread and trusted\n", height, t.right, t.all, t.misread);
    // From 8 px up a label is read right or not trusted; at 6 px the rare
    // trusted misread is left to the progression fit to refuse.
    EXPECT_GE(bySize[10].right * 10, bySize[10].all * 8);
    EXPECT_GE(bySize[8].right * 10, bySize[8].all * 6);
    EXPECT_GE(bySize[6].right * 10, bySize[6].all * 3);
    EXPECT_LE(bySize[6].misread, 2);
}

TEST(AxesRecogniser, TemplatesOfEveryFaceAndCharacter) {
    const std::vector<axes::TemplateFace>& faces = axes::builtInFaces();
    ASSERT_EQ(faces.size(), 8u);
    for (const axes::TemplateFace& f : faces)
        for (const char32_t* c = axes::kTemplateCharacters; *c; ++c)
            EXPECT_TRUE(std::any_of(f.glyphs.begin(), f.glyphs.end(), [&](const axes::GlyphTemplate& t) { return t.character == *c; }))
                << f.name << " lacks U+" << std::hex << unsigned(*c);
}

TEST(AxesRecogniser, RenderedTemplatesComeFromThePlatformsText) {
    // The headless backend draws boxes: a face of box shapes, one per
    // character and size, with the box's place on the digit line.
    platform::Font font = platform::defaultFont();
    font.Name = "Arial";
    const std::vector<axes::TemplateFace> faces = axes::RenderedTemplates({font}).faces();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].name, "Arial");
    EXPECT_EQ(faces[0].glyphs.size(), 3 * (std::size(axes::kTemplateCharacters) - 1));
}

TEST(AxesLabelValue, TextsAndTheValuesTheyStandFor) {
    struct Case {
        const char* text;
        std::vector<long double> values;
    } cases[] = {
        {"0", {0}},
        {"-0.5", {-0.5L}},
        {"2,5", {2.5L}},
        {"1,000", {1, 1000}},           // a decimal comma or a thousands comma
        {"1,000,000", {1000000}},
        {"12,500.5", {12500.5L}},
        {"1.234,5", {1234.5L}},
        {"1e6", {1e6L}},
        {"1.5e-3", {1.5e-3L}},
        {"10^3", {1000}},
        {"10^-2", {0.01L}},
        {"2x10^4", {20000}},
        {"05", {}},                     // no number: a lost decimal point
        {"1-2", {}},
        {"12,34", {12.34L}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<long double> got;
        for (const axes::LabelValue& v : axes::labelValues(c.text)) got.push_back(v.value);
        EXPECT_EQ(got.size(), c.values.size()) << c.text;
        for (size_t i = 0; i < std::min(got.size(), c.values.size()); ++i)
            EXPECT_EQ(got[i], c.values[i]) << c.text;
    }
    EXPECT_EQ(axes::decimalValue(1, -3), 1.0L / 1000);
    const axes::AxisScaleText factor = axes::axisScaleText("x10^3"), e6 = axes::axisScaleText("1e6"),
                              offset = axes::axisScaleText("+1e3");
    EXPECT_TRUE(factor.valid && factor.factor == 1000 && factor.offset == 0);
    EXPECT_TRUE(e6.valid && e6.factor == 1e6L);
    EXPECT_TRUE(offset.valid && offset.factor == 1 && offset.offset == 1000);
    EXPECT_FALSE(axes::axisScaleText("7e6").valid);
}
