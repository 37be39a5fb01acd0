// The dynamic value: YUB_IX, the interface every library reads and writes values
// through, and YUB_X, its one implementation.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/abi.h"

// Type tags; the numbers are part of the shared contract.
enum class YUB_XTag : uint16_t {
  None = 0,
  Int = 1,
  Real = 2,
  String = 3,  // owned heap text (malloc/free), or a null string
  Method = 4,  // handler address, not owned
  Object = 5,  // YUB_IEntry pointer, counted through the runtime
  Ref = 6,     // another value, not owned
  Data = 7,    // raw pointer, not owned
};

// The 30 operations in their fixed slot order. A value may have been built by another
// library: code reads and writes values only through these, never through fields.
// Byte results are 1 for success and 0 for failure; a failing getter leaves its out
// parameter untouched.
class YUB_IX {
public:
  virtual int compare(const YUB_IX* other) const noexcept = 0;
  virtual uint8_t isNone() const noexcept = 0;
  virtual uint8_t isNumber() const noexcept = 0;
  virtual uint8_t isInt() const noexcept = 0;
  virtual uint8_t isReal() const noexcept = 0;
  virtual uint8_t isString() const noexcept = 0;
  virtual uint8_t isMethod() const noexcept = 0;
  virtual uint8_t isObject() const noexcept = 0;
  virtual uint8_t isRef() const noexcept = 0;
  virtual uint8_t isData() const noexcept = 0;
  virtual uint8_t clear() noexcept = 0;
  virtual uint8_t setInt(int32_t value) noexcept = 0;
  virtual uint8_t setReal(double value) noexcept = 0;
  virtual uint8_t setString(const std::string& text) noexcept = 0;
  virtual uint8_t setString(const char* text) noexcept = 0;
  virtual uint8_t setMethod(YUB_Handler handler) noexcept = 0;
  virtual uint8_t setObject(YUB_IEntry* object) noexcept = 0;
  virtual uint8_t setRef(YUB_IX* target) noexcept = 0;
  virtual uint8_t setData(void* data) noexcept = 0;
  virtual uint8_t getNumber(double& out) const noexcept = 0;
  virtual uint8_t getInt(int32_t& out) const noexcept = 0;
  virtual uint8_t getReal(double& out) const noexcept = 0;
  virtual uint8_t getString(std::string& out) const noexcept = 0;
  virtual const char* getCStr() const noexcept = 0;
  virtual YUB_Handler getMethod() const noexcept = 0;
  virtual YUB_IEntry* getObject() const noexcept = 0;
  virtual YUB_IX* getRef() const noexcept = 0;
  virtual YUB_IX* deref() noexcept = 0;
  virtual void* getData() const noexcept = 0;
  virtual uint8_t assign(const YUB_IX* other) noexcept = 0;

protected:
  YUB_IX() = default;
  YUB_IX(const YUB_IX&) = default;
  YUB_IX& operator=(const YUB_IX&) = default;
  ~YUB_IX() = default;
};

// A value holding an object announces it to the library's runtime ("Runtime::incReferCount")
// when it takes it and when it lets it go ("Runtime::decReferCount"); without a runtime
// pointer nothing is announced. New content is always installed before the old content is
// let go, so a value never points at something its own release destroyed.
class YUB_X final : public YUB_IX {
public:
  YUB_X() noexcept {}
  explicit YUB_X(int32_t value) noexcept;
  explicit YUB_X(double value) noexcept;
  explicit YUB_X(float value) noexcept;
  explicit YUB_X(const char* text) noexcept;
  explicit YUB_X(const std::string& text) noexcept;
  explicit YUB_X(YUB_IEntry* object) noexcept;  // announced as setObject does
  YUB_X(const YUB_X& other) noexcept;           // through assign
  YUB_X& operator=(const YUB_X& other) noexcept;
  YUB_X(YUB_X&& other) noexcept;                // takes the content over, nothing announced
  YUB_X& operator=(YUB_X&& other) noexcept;
  ~YUB_X();

  int compare(const YUB_IX* other) const noexcept override;
  uint8_t isNone() const noexcept override;
  uint8_t isNumber() const noexcept override;
  uint8_t isInt() const noexcept override;
  uint8_t isReal() const noexcept override;
  uint8_t isString() const noexcept override;
  uint8_t isMethod() const noexcept override;
  uint8_t isObject() const noexcept override;
  uint8_t isRef() const noexcept override;
  uint8_t isData() const noexcept override;
  uint8_t clear() noexcept override;
  uint8_t setInt(int32_t value) noexcept override;
  uint8_t setReal(double value) noexcept override;
  uint8_t setString(const std::string& text) noexcept override;
  uint8_t setString(const char* text) noexcept override;
  uint8_t setMethod(YUB_Handler handler) noexcept override;
  uint8_t setObject(YUB_IEntry* object) noexcept override;
  uint8_t setRef(YUB_IX* target) noexcept override;
  uint8_t setData(void* data) noexcept override;
  uint8_t getNumber(double& out) const noexcept override;
  uint8_t getInt(int32_t& out) const noexcept override;
  uint8_t getReal(double& out) const noexcept override;
  uint8_t getString(std::string& out) const noexcept override;
  const char* getCStr() const noexcept override;
  YUB_Handler getMethod() const noexcept override;
  YUB_IEntry* getObject() const noexcept override;
  YUB_IX* getRef() const noexcept override;
  YUB_IX* deref() noexcept override;
  void* getData() const noexcept override;
  uint8_t assign(const YUB_IX* other) noexcept override;

  // Longest chain of references deref follows; a longer chain can only be a cycle.
  static constexpr int kMaxDerefHops = 256;

private:
  union Payload {
    int32_t i;
    double r;
    char* s;
    YUB_Handler m;
    YUB_IEntry* o;
    YUB_IX* ref;
    void* d;
    uint64_t bits;
  };

  void install(YUB_XTag tag, Payload payload) noexcept;
  static void letGo(YUB_XTag tag, Payload payload) noexcept;

  YUB_XTag tag = YUB_XTag::None;
  Payload payload{.bits = 0};
};
