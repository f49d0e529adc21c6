// Replay files are outside data: any bytes must replay (bad lines logged and skipped)
// without a crash, also while the UI takes the pointer and text they carry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/input/input_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::EngineConfig config;
    platform::Engine engine(config);
    engine.GetLog().SetEcho(false);
    platform::Object& root = engine.CreateObject("Canvas");
    root.AddComponent<platform::Canvas>();
    platform::Object& field = engine.CreateObject("Field", &root);
    field.AddComponent<platform::RectTransform>().Stretch();
    field.AddComponent<platform::Image>();
    field.AddComponent<platform::InputField>().CharacterLimit = 16;
    auto& input = engine.Service<platform::InputManager>();
    input.LoadReplay(std::string_view(reinterpret_cast<const char*>(data), size));
    engine.RunFrames(8);
    return 0;
}
