/*
 * Saves a grid under a name typed at (x, y): saveMapAs checks the name and confirms before
 * replacing a file, and both it and direct callers write through saveMapTo, which reports a failed
 * write.
 */
#include "app/editor/map_saving.h"
#include "platform/catalog.h"

#include "config/map_save.h"
#include "platform/kit.h"

std::string saveMapAs(const Grid& grid, int x, int y, const std::string& caption) {
    std::string typed;
    // Any result but 1 from the line input, or an empty line, is a silent cancel.
    if (in::lineString(x, y, 32, typed, true) != 1 || typed.empty()) return "";
    if (!validMapName(typed)) {
        sys::messageBox(tr("マップの名前に使えるのは半角の英字・数字と _ と - だけです(32文字まで)"), caption, sys::kBoxOk);
        return "";
    }
    if (mapFileExists(typed) &&
        sys::messageBox(trFormat("mapdata/%s.vmk はもうあります。置き換えますか?", typed.c_str()), caption,
                        sys::kBoxYesNoDefaultNo) != sys::kIdYes)
        return "";
    return saveMapTo(grid, typed) ? typed : "";
}

bool saveMapTo(const Grid& grid, const std::string& name) {
    if (writeMapFile(name, grid)) return true;
    sys::messageBox(trFormat("mapdata/%s.vmk を保存できませんでした", name.c_str()), tr("エラー"), sys::kBoxOk);
    return false;
}
