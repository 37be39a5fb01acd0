// The text brick.
#include <gtest/gtest.h>
