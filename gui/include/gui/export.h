// Symbol visibility for the GUI layer yubGui: its C++ API (namespace gui) is exported normally.
#pragma once
#define GUI_API __attribute__((visibility("default")))
