// The white-box host: a kernel made in this test program (the runtime's code linked in), so
// that the system and user services tests can put fakes in place of the operating system's
// kill primitive, the session backend and the dialog, cursor, speech and sound backends, and
// the services called by name use them.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "kernel.h"
#include "yubtest/named_calls.h"
#include "objmodel/named_call.h"

namespace runtime_test {

class KernelHost : public NamedCallTest {
protected:
  void SetUp() override {
    made_ = new YUB_Runtime();
    kernel = made_;
    objmodel::setRuntimeEntry(kernel);
  }
  void TearDown() override {
    made_->shutDown();
    objmodel::setRuntimeEntry(nullptr);
    delete made_;
    kernel = nullptr;
  }

private:
  YUB_Runtime* made_ = nullptr;
};

// A host with a recording fake in place of one backend while each test runs. Install is the
// library's setter for that backend; given null afterwards, the system's own is used again.
template <typename Fake, auto Install>
class WithFake : public KernelHost {
protected:
  void SetUp() override {
    KernelHost::SetUp();
    fake = std::make_shared<Fake>();
    Install(fake);
  }
  void TearDown() override {
    Install(nullptr);
    KernelHost::TearDown();
  }
  std::shared_ptr<Fake> fake;
};

}  // namespace runtime_test
