// TTFrameDataReceiver: connects the data-receiver library to the bus. Each callback of the
// library becomes one message published to the receiver's subscribers on the library's
// thread; scripts configure and start the library and make the analysers, each of which the
// receiver attaches to itself.
#pragma once
#include <cstdint>
#include <optional>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "proc_pkgs.h"
#include "unit.h"
#include "wrapper.h"

namespace marketdata {

// A time of day in 2-second units as HHMMSS; hours are not wrapped at 24.
int32_t toHHMMSS(uint16_t t) noexcept;

class TTFrameDataReceiver final : public IProcPkgs, public RVK_IUnit,
                                  public objmodel::ScriptObject {
public:
  static TTFrameDataReceiver* create() noexcept;

  // The script face: "init", "play", "stop", the analyser factories and "delete", compared
  // in this order.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // The library's callbacks.
  void procOpen(const char* code, uint16_t t, float value) override;
  void procNominal(const char* code, uint16_t t, float value) override;
  void procBid(const char* code, uint16_t t, float value) override;
  void procAsk(const char* code, uint16_t t, float value) override;
  void procPrvClose(const char* code, uint16_t t, float value) override;
  void procLow(const char* code, uint16_t t, float value) override;
  void procHigh(const char* code, uint16_t t, float value) override;
  void procPrvOI(const char* code, uint16_t t, float value) override;
  void procShares(const char* code, uint16_t t, double value) override;
  void procTurnover(const char* code, uint16_t t, double value) override;
  void procOtherA(const char*, uint16_t, int32_t) override {}
  void procOtherB(const char*, uint16_t, int32_t) override {}
  void procOtherC(const char*, uint16_t, int32_t) override {}
  void procTradeTick(const char* code, char type, uint16_t t, uint16_t seq, float price,
                     float shares, float turnover, uint8_t extraByte, uint16_t extraWord1,
                     uint16_t extraWord2) override;
  void procOtherD(const char*, uint16_t, int32_t, int32_t) override {}
  void procGroupDateTime(char group, int32_t date, uint16_t t) override;

  DataRec_ThirdParty_Wrapper& wrapper() noexcept { return *wrapper_; }

  // Stops the library (no callback runs afterwards), destroys its wrapper, unlinks every
  // analyser (they stay alive for their holders) and deletes the receiver. "delete" of a
  // listed receiver does the same but leaves the memory to its last value
  // (objmodel::ScriptObject).
  void destroy() noexcept override;

  // The receiver behind a script face of this library.
  static TTFrameDataReceiver* of(YUB_IEntry* face) noexcept {
    return static_cast<TTFrameDataReceiver*>(face);
  }

private:
  void endContent() noexcept override;
  TTFrameDataReceiver() = default;
  ~TTFrameDataReceiver() override = default;

  void report(const char* code, uint16_t t, double value, int32_t fieldId);

  std::optional<DataRec_ThirdParty_Wrapper> wrapper_{std::in_place};
};

}  // namespace marketdata
