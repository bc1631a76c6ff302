// Keeps the settings block's room behind the entry jump; the image builder fills it in. The viewer
// reads it through the linker script's symbol, so the compiler cannot take these values for final.
#include "document/settings.h"

[[gnu::used, gnu::section(".settings")]] static constexpr SettingsBlock default_settings;
