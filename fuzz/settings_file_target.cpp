// settings.txt: the bytes are the settings as start-up reads them; whatever loads, every entry
// must hold a value of its range, the one the settings screen can show.
#include "config/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchPath("settings.txt");
    fuzz::writeFile(path, data, size);
    Settings settings;
    readSettingsFile(settings, path);
    for (const SettingEntry& entry : settingEntries()) {
        const int value = settings.*entry.field;
        if (value < entry.minValue || value > entry.maxValue)
            fuzz::fail(std::string("settings.txt loaded ") + entry.name + " outside its range");
        settingValueText(entry, value);
    }
    fuzz::forgetMessages();
    return 0;
}
