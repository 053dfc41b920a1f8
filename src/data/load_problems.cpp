#include "data/load_problems.h"
#include "platform/catalog.h"

#include "platform/kit.h"

namespace {

// Problems the message box names (a line takes up to two on screen); a folder without its pictures
// and sounds would need more than a screen.
constexpr size_t kLinesShown = 8;

}  // namespace

void appendProblems(LoadProblems& to, const LoadProblems& more) { to.insert(to.end(), more.begin(), more.end()); }

LoadProblems fontProblems() {
    const gfx::FontInUse font = gfx::fontInUse();
    if (font.ownProblem.empty()) return {};
    if (font.path.empty())
        return {{font.ownFile, trFormat("%s。ほかに使えるフォントもなく、文字を表示できません", font.ownProblem.c_str())}};
    return {{font.ownFile, trFormat("%s。代わりに%sを使います", font.ownProblem.c_str(), font.path.c_str())}};
}

std::string describeLoadProblems(const LoadProblems& problems) {
    std::string text = tr("次のファイルを使えません(画像は市松模様、音は無音で代わりにします):");
    for (size_t i = 0; i < problems.size() && i < kLinesShown; ++i)
        text += "\n" + problems[i].file + ": " + problems[i].problem;
    if (problems.size() > kLinesShown) text += trFormat("\nほか%zu件", problems.size() - kLinesShown);
    return text;
}

void reportLoadProblems(const LoadProblems& problems) {
    if (problems.empty()) return;
    sys::messageBox(describeLoadProblems(problems), tr("エラー"), sys::kBoxOk);
}
