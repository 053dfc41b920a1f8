/*
 * Builds the four pages of the rules reference as lines of UTF-8 text, taking every number and
 * name from the unit and terrain tables and the key bindings. Each page function first writes a
 * table whose columns are padded by CP932 byte length so they line up, then adds explanation
 * sentences through addWrapped, which breaks them with wrappedText. wrappedText walks the text one
 * UTF-8 letter at a time and starts a new line when the next letter would pass the width. It
 * carries whole words (outside Japanese) and any closing punctuation down with the letters before
 * them. addOnce drops a table line whose text is already on the page.
 */
#include "app/reference/rules_pages.h"
#include "platform/catalog.h"

#include <algorithm>

#include "app/screens/key_config_screen.h"
#include "config/key_bindings.h"
#include "platform/kit.h"
#include "rules/buildings.h"
#include "rules/victory.h"

namespace {

// The width of the name column, in CP932 bytes, where a full-width letter counts two.
constexpr int kNameBytes = 14;

// The text is clipped to bytes first, so it never widens its column. A 10-byte name padded to 14
// gets four spaces after it.
std::string padRight(const std::string& utf8, int bytes) {
    std::string text = sys::clippedText(utf8, bytes);
    const int length = sys::cp932Length(text);
    if (length < bytes) text.append(static_cast<size_t>(bytes - length), ' ');
    return text;
}

// Text already bytes long or longer is returned unchanged, so a long number pushes the columns
// after it to the right. "1000" padded to 8 gets four spaces in front.
std::string padLeft(const std::string& utf8, int bytes) {
    const int length = sys::cp932Length(utf8);
    return length < bytes ? std::string(static_cast<size_t>(bytes - length), ' ') + utf8 : utf8;
}

std::string number(int value) { return std::to_string(value); }

// Guards row indexes taken from the table, such as wreckTo and buildTo, which may point at no row.
bool validRow(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size());
}

std::string rowName(const TerrainTable& terrainTypes, int row) {
    return validRow(terrainTypes, row) ? tr(terrainTypes[static_cast<size_t>(row)].name) : "?";
}

// Names joined with "・", each once, in table order.
std::string joined(const std::vector<std::string>& names) {
    std::vector<std::string> once;
    for (const std::string& name : names)
        if (std::find(once.begin(), once.end(), name) == once.end()) once.push_back(name);
    std::string text;
    for (const std::string& name : once) text += (text.empty() ? "" : tr("・")) + name;
    return text.empty() ? tr("(なし)") : text;
}

template <typename Test>
std::string unitNames(const UnitTypeTable& unitTypes, Test test) {
    std::vector<std::string> names;
    for (const UnitType& t : unitTypes)
        if (test(t)) names.push_back(tr(t.name));
    return joined(names);
}

// Unlike unitNames, the test also gets the row's index.
template <typename Test>
std::string terrainNames(const TerrainTable& terrainTypes, Test test) {
    std::vector<std::string> names;
    for (int row = 0; row < static_cast<int>(terrainTypes.size()); ++row)
        if (test(terrainTypes[static_cast<size_t>(row)], row)) names.push_back(tr(terrainTypes[static_cast<size_t>(row)].name));
    return joined(names);
}

std::string roleText(const UnitType& t) {
    if (capturesBuildings(t) && buildsAndRepairs(t)) return tr("占領・建設修理");
    if (capturesBuildings(t)) return tr("占領");
    if (buildsAndRepairs(t)) return tr("建設修理");
    return "-";
}

// Lines after the first of each sentence start with indent, two spaces unless given.
void addWrapped(std::vector<std::string>& lines, const std::string& text, const std::string& indent = "  ") {
    for (std::string& line : wrappedText(text, kRulesLineBytes, indent)) lines.push_back(std::move(line));
}

// Lines that say the same (the neutral, Red and Blue rows of one building) are shown once.
void addOnce(std::vector<std::string>& lines, const std::string& line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
}

RulesPage unitPage(const UnitTypeTable& unitTypes) {
    RulesPage page{tr("ユニット"), {}};
    // The heading and each unit row use the same widths (14, 8, 5, 3, four of 6, and 5 for HP), so
    // the numbers sit under their titles.
    page.lines.push_back(padRight(tr("名前"), kNameBytes) + padLeft(tr("価格"), 8) + padLeft(tr("移動"), 5) + padLeft(tr("型"), 3) +
                         padLeft(tr("攻撃"), 6) + padLeft(tr("防御"), 6) + padLeft(tr("燃料"), 6) + padLeft(tr("弾薬"), 6) +
                         padLeft("HP", 5) + tr("  役割"));
    for (const UnitType& t : unitTypes)
        page.lines.push_back(padRight(tr(t.name), kNameBytes) + padLeft(number(t.price), 8) + padLeft(number(t.move), 5) +
                             padLeft(number(t.moveType), 3) + padLeft(number(t.attack), 6) +
                             padLeft(number(t.defence), 6) + padLeft(number(t.maxFuel), 6) +
                             padLeft(number(t.maxAmmo), 6) + padLeft(number(t.maxHp), 5) + "  " + roleText(t));
    page.lines.emplace_back();
    addWrapped(page.lines, tr("移動: 1ターンに進める移動コストの合計。進むたびに燃料も同じだけ減り、燃料が尽きると動けない。"
                           "型: 移動の型。地形ごとのコストは「移動コスト」のページ。"));
    addWrapped(page.lines, tr("攻撃・防御: 戦闘での力は (攻撃 ÷ 10) × HP と (防御 ÷ 10) × HP。HPが減るほど弱くなる。"));
    addWrapped(page.lines, tr("弾薬: 攻撃と反撃のたびに1つ使う。弾薬がないと攻撃も反撃もできない。"));
    addWrapped(page.lines, tr("役割: 占領は建物を取れる。建設修理は建物を建て、自軍の建物を直せる。"));
    return page;
}

RulesPage movePage(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    RulesPage page{tr("移動コスト"), {}};
    std::vector<int> used;
    // Only move types 0 to 2 that some unit uses become columns, each once, sorted. A move type
    // outside that range gets no column.
    for (const UnitType& t : unitTypes)
        if (t.moveType >= 0 && t.moveType < 3 && std::find(used.begin(), used.end(), t.moveType) == used.end())
            used.push_back(t.moveType);
    std::sort(used.begin(), used.end());
    std::string heading = padRight(tr("地形"), kNameBytes);
    for (int type : used) heading += padLeft(tr("型") + number(type), 6);
    page.lines.push_back(heading);
    for (const TerrainType& row : terrainTypes) {
        std::string line = padRight(tr(row.name), kNameBytes);
        for (int type : used) {
            const int cost = row.moveCost[static_cast<size_t>(type)];
            // A cost at or above kImpassable is shown as ×.
            line += padLeft(cost >= kImpassable ? "×" : number(cost), 6);
        }
        // Terrain rows with the same name and the same costs merge into one line.
        addOnce(page.lines, line);
    }
    page.lines.emplace_back();
    for (int type : used)
        addWrapped(page.lines, tr("型") + number(type) + ": " +
                                   unitNames(unitTypes, [&](const UnitType& t) { return t.moveType == type; }));
    addWrapped(page.lines, tr("× の地形には入れない。入る地形のコストを足していき、移動と燃料の両方に収まるところまで進める。"));
    return page;
}

RulesPage terrainPage(const TerrainTable& terrainTypes) {
    RulesPage page{tr("地形"), {}};
    page.lines.push_back(padRight(tr("名前"), 12) + padLeft(tr("防御"), 6) + padLeft(tr("耐久"), 6) + padLeft(tr("収入"), 6) +
                         padLeft(tr("占領"), 6) + "  " + padRight(tr("壊れると"), 12) + tr("建設"));
    for (int r = 0; r < static_cast<int>(terrainTypes.size()); ++r) {
        const TerrainType& row = terrainTypes[static_cast<size_t>(r)];
        // Durability -1 marks terrain that cannot be broken: it shows "--", gets no wreck entry
        // and no income figure.
        const bool lasting = row.durability == -1;
        // A wreck target is named only when it is a valid row other than this one.
        const std::string wreck = !lasting && validRow(terrainTypes, row.wreckTo) && row.wreckTo != r
                                      ? rowName(terrainTypes, row.wreckTo)
                                      : "-";
        std::string build = "-";
        if (validRow(terrainTypes, row.buildTo))
            build = rowName(terrainTypes, row.buildTo) + " (" +
                    number(kCostPerDurability * terrainTypes[static_cast<size_t>(row.buildTo)].durability) + ")";
        addOnce(page.lines, padRight(tr(row.name), 12) + padLeft(number(row.defence), 6) +
                                padLeft(lasting ? "--" : number(row.durability), 6) +
                                padLeft(row.income == 1 && !lasting ? number(row.durability * 10) : "-", 6) +
                                padLeft(row.owner != -1 ? tr("可") : "-", 6) + "  " + padRight(wreck, 12) + build);
    }
    page.lines.emplace_back();
    addWrapped(page.lines, tr("防御: そこにいるユニットの守る力に足される。耐久: 建物の強さ (-- は壊れない)。"
                           "攻撃で減り、0になると「壊れると」の地形に変わる。"));
    addWrapped(page.lines, trFormat("収入: 持ち主に毎日払われる資金 (今の耐久 × 10)。建設: 建設修理のユニットが建てられるものと、"
                                    "その費用 (耐久1につき%d)。", kCostPerDurability));
    return page;
}

RulesPage rulePage(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes, const BindingTable* bindings) {
    RulesPage page{tr("ルール"), {}};
    const std::string capturers = unitNames(unitTypes, [](const UnitType& t) { return capturesBuildings(t); });
    const std::string builders = unitNames(unitTypes, [](const UnitType& t) { return buildsAndRepairs(t); });
    const std::string ownable = terrainNames(terrainTypes, [](const TerrainType& t, int) { return t.owner != -1; });
    const std::string paying =
        terrainNames(terrainTypes, [](const TerrainType& t, int) { return t.owner != -1 && t.income == 1; });
    // The headquarters name comes from the first entry of kHeadquartersRow.
    const std::string headquarters = rowName(terrainTypes, kHeadquartersRow[0]);
    std::vector<std::string> wrecks;
    for (int r = 0; r < static_cast<int>(terrainTypes.size()); ++r) {
        const TerrainType& row = terrainTypes[static_cast<size_t>(r)];
        // This uses the same wreck condition as the terrain page, so the two pages list the same
        // changes.
        if (row.durability != -1 && validRow(terrainTypes, row.wreckTo) && row.wreckTo != r)
            wrecks.push_back(tr(row.name) + "→" + rowName(terrainTypes, row.wreckTo));
    }
    std::vector<std::string> builds;
    for (const TerrainType& row : terrainTypes)
        if (validRow(terrainTypes, row.buildTo)) builds.push_back(trFormat("%sに%s", tr(row.name).c_str(), rowName(terrainTypes, row.buildTo).c_str()));

    // Each paragraph is followed by an empty line that separates it from the next.
    auto paragraph = [&](const std::string& heading, const std::string& text) {
        addWrapped(page.lines, "■" + heading + ": " + text);
        page.lines.emplace_back();
    };
    paragraph(tr("占領"), trFormat("%s は、敵か中立の建物 (%s) の上で「占領」を選ぶと、その1回の行動で自軍のものにする。%sも同じ。",
                                   capturers.c_str(), ownable.c_str(), headquarters.c_str()));
    paragraph(tr("勝利"), trFormat("敵の%sがなくなれば勝ち: 占領するか、攻撃で壊す。", headquarters.c_str()));
    paragraph(tr("戦闘"), tr("攻撃する力 (攻撃 ÷ 10 × HP) から相手の守る力 (防御 ÷ 10 × HP + 地形の防御) を引いた値の"
                      " 1/10 だけ相手のHPが減る。攻撃された側は、受ける前のHPで同時に反撃する。"));
    paragraph(tr("建物への損害"), trFormat("建物の上のユニットに攻撃や反撃が当たると、その建物の耐久も (その攻撃する力 - 建物の"
                                         "防御) ÷ 10 だけ減る。耐久が0になると別の地形に変わる (%s)。",
                                         joined(wrecks).c_str()));
    paragraph(tr("建設と修理"), trFormat("%s は「建設修理」で、%sを建てる (耐久1につき%dの資金)。傷んだ自軍の建物では、"
                                       "同じく耐久1につき%dで資金の続く限り直す。",
                                       builders.c_str(), joined(builds).c_str(), kCostPerDurability, kCostPerDurability));
    paragraph(tr("補給と回復"), tr("自軍のターンの始めに、自軍の建物の上にいて弾薬か燃料が減っているユニットは、両方が"
                            "満タンになり (価格の1/100)、HPも回復する (1につき価格の1/10。HPが最大の半分未満なら"
                            "今のHPと同じだけ、それ以上なら満タンまで)。資金が足りなければできるところまで。"));
    paragraph(tr("収入"), trFormat("毎日の終わり (両軍のターンのあと) に、収入のある建物 (%s) が持ち主に"
                                   " 今の耐久 × 10 の資金を払う。ターンの始めの帯にその額と修理の費用が出る。",
                                   paying.c_str()));
    paragraph(tr("生産"), trFormat("自軍の空いている工場で決定を押すとユニットを買える。買ったユニットは次のターンから動く。"
                                   "1軍 %d ユニットまで。", kUnitLimit - 1));
    // The keys as they are bound: the keyboard's, and the first pad's button when it has one.
    BindingTable defaults{};
    defaults[0].entries = kKeyboardDefaults;
    defaults[1].entries = kPadDefaults;
    const BindingTable& table = bindings ? *bindings : defaults;
    // The keyboard key's name always appears. The pad button is added only when its mask is not
    // zero.
    const auto keysOf = [&](int action) {
        std::string keys = keyName(table[0].entries[static_cast<size_t>(action)]);
        const int mask = table[1].entries[static_cast<size_t>(action)];
        if (mask != 0) keys += trFormat("・パッドの%s", padButtonName(mask).c_str());
        return keys;
    };
    paragraph(tr("操作"), trFormat("%s: まだ行動していない次のユニットへ。%s: このルール説明。", keysOf(NextUnit).c_str(),
                                   keysOf(Rules).c_str()));
    return page;
}

// The start of the UTF-8 letter that holds byte at.
size_t utf8Start(const std::string& text, size_t at) {
    if (at >= text.size()) return text.size();
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// The first byte and every continuation byte after it. Empty text gives an empty string.
std::string firstLetter(const std::string& text) {
    size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(0, end);
}

bool closesPhrase(const std::string& c) {
    static const char* const kClosers[] = {"、", "。", "」", "）", ")", "・"};
    for (const char* closer : kClosers)
        if (c == closer) return true;
    return false;
}

}  // namespace

std::vector<std::string> wrappedText(const std::string& utf8, int bytes, const std::string& indent) {
    // The list starts with one empty line, so empty input yields one empty line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < utf8.size();) {
        size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
        const std::string c = utf8.substr(i, next - i);
        i = next;
        // The width is measured in CP932 bytes, not UTF-8 bytes, so a full-width letter counts two
        // even though UTF-8 stores it in three.
        if (sys::cp932Length(lines.back() + c) > bytes) {
            if (c == " ") {
                // Where a line ends at a space, the word after it opens the next one.
                if (sys::language() != kLanguageJapanese) lines.push_back(indent);
                continue;
            }
            // A comma, a stop or a closing bracket never opens a line: the letters before it go down
            // with it, back to one that may.
            std::string carried = c;
            std::string& full = lines.back();
            // The indent of a continuation line is never moved or split. On the first line nothing
            // is protected.
            const size_t keep = lines.size() == 1 ? 0 : indent.size();
            // A language written with spaces between its words keeps each word whole: the letters
            // since the line's last space go down too. Japanese breaks between any two letters.
            if (sys::language() != kLanguageJapanese) {
                const size_t space = full.rfind(' ');
                // A space at or before keep is not used, so a word that fills the whole line stays
                // there and is broken instead of being carried forever.
                if (space != std::string::npos && space > keep) {
                    carried = full.substr(space + 1) + carried;
                    full.erase(space + 1);
                }
            }
            // Letters come back one at a time while the carried text begins with a closer. Line
            // "…です" with "。" next carries "す。". The check at start <= keep leaves at least one
            // letter after the indent.
            while (closesPhrase(firstLetter(carried)) && full.size() > keep) {
                const size_t start = utf8Start(full, full.size() - 1);
                if (start <= keep) break;
                carried = full.substr(start) + carried;
                full.erase(start);
            }
            // The space left at the end of the broken line is removed.
            if (full.size() > keep && full.back() == ' ') full.pop_back();
            lines.push_back(indent + carried);
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

std::vector<RulesPage> rulesPages(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                                  const BindingTable* bindings) {
    // The order here is the order of the tabs and of Left and Right in the reference.
    return {unitPage(unitTypes), movePage(unitTypes, terrainTypes), terrainPage(terrainTypes),
            rulePage(unitTypes, terrainTypes, bindings)};
}
