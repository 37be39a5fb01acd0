// Symbol visibility for the shared platform library: its C++ API is exported normally.
#pragma once
#define PLATFORM_API __attribute__((visibility("default")))
