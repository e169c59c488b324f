#pragma once
// Registers the application's compiled-in resources (the logo and other artwork). The widget library
// is static, so its resources are registered by hand; safe to call more than once.

namespace quillmoor::ui {

void initResources();

}  // namespace quillmoor::ui
