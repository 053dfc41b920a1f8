// config.txt: the bytes are the key bindings as start-up reads them; whatever loads, every
// keyboard entry must index the 256 key states, and every action is then asked of every device.
#include "config/input.h"
#include "config/key_bindings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchPath("config.txt");
    fuzz::writeFile(path, data, size);
    BindingTable table{};
    std::array<PlayerInput, 2> inputs;
    setDefaultBindings(inputs, table);
    readConfigFile(table, path);
    for (int code : table[0].entries)
        if (code < 0 || code > 255) fuzz::fail("config.txt loaded a key code outside 0..255");
    for (PlayerInput& input : inputs) {
        input.keysNow.fill(1);
        input.keysPrev.fill(0);
        input.padNow = 0xFFFFFFFFu;
        input.padPrev = 0;
    }
    inputs[1].padIndex = 2;
    for (const PlayerInput& input : inputs)
        for (int action = 0; action < kActionCount; ++action) {
            isPressed(input, action);
            isHeld(input, action);
        }
    fuzz::forgetMessages();
    return 0;
}
