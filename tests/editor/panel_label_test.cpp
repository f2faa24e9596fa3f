// The panel's label shows whatever fonts the system has: where the family the
// panel asks for is missing (a fresh Wine prefix has no Arial), the text falls
// back to another family instead of vanishing. The Windows run repeats this
// in a Wine prefix without Arial or a stand-in for it.
#include "panel_TestPanel.h"

#include <string>
#include <vector>

namespace {

// The panel's lower left corner, below the knobs and the switch: only the
// skin and the label are drawn there.
constexpr int kCornerRight = 160;
constexpr int kCornerTop = 244;
constexpr int kCornerBottom = 272;

class PanelLabel : public PanelTest {
protected:
    std::vector<CColor> Corner() {
        std::vector<CColor> pixels;
        for (int y = kCornerTop; y < kCornerBottom; ++y) {
            for (int x = 0; x < kCornerRight; ++x) {
                CColor shown;
                EXPECT_TRUE(PanelPixel(x, y, shown));
                pixels.push_back(shown);
            }
        }
        return pixels;
    }

    // Replaces the label's text in the effect's string table.
    void ReplaceText(const std::string& from, const std::string& to) {
        std::lock_guard lock(adapter().RuntimeMutex());
        for (auto& entry : effect().Strings) {
            if (entry.second == from) {
                entry.second = to;
                return;
            }
        }
        ADD_FAILURE() << "no string '" << from << "' in the effect";
    }
};

TEST_F(PanelLabel, TheLabelLeavesItsMarkWhateverFontsTheSystemHas) {
    const std::vector<CColor> labelled = Corner();
    ReplaceText("Quorin mod V1.0 ", "");
    Pass();
    const std::vector<CColor> plain = Corner();
    ASSERT_EQ(labelled.size(), plain.size());
    int changed = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) changed += labelled[i] == plain[i] ? 0 : 1;
    // Sixteen letters of 16-pixel text cover a few hundred pixels.
    EXPECT_GT(changed, 100) << "the label left (almost) no mark on the panel";
}

}  // namespace
