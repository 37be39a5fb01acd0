// IProcPkgs: the callback interface through which the data-receiver library delivers market
// data. The slot order and argument types are the library's contract with its callers;
// every operation has an empty default, so a receiver overrides only what it handles.
// t is a time of day in 2-second units; code is the item code as zero-terminated GBK text.
#pragma once
#include <cstdint>

class IProcPkgs {
public:
  virtual void procOpen(const char*, uint16_t, float) {}
  virtual void procNominal(const char*, uint16_t, float) {}
  virtual void procBid(const char*, uint16_t, float) {}
  virtual void procAsk(const char*, uint16_t, float) {}
  virtual void procPrvClose(const char*, uint16_t, float) {}
  virtual void procLow(const char*, uint16_t, float) {}
  virtual void procHigh(const char*, uint16_t, float) {}
  virtual void procPrvOI(const char*, uint16_t, float) {}
  virtual void procShares(const char*, uint16_t, double) {}
  virtual void procTurnover(const char*, uint16_t, double) {}
  virtual void procOtherA(const char*, uint16_t, int32_t) {}
  virtual void procOtherB(const char*, uint16_t, int32_t) {}
  virtual void procOtherC(const char*, uint16_t, int32_t) {}
  virtual void procTradeTick(const char* code, char type, uint16_t t, uint16_t seq, float price,
                             float shares, float turnover, uint8_t extraByte, uint16_t extraWord1,
                             uint16_t extraWord2) {
    (void)code, (void)type, (void)t, (void)seq, (void)price, (void)shares, (void)turnover;
    (void)extraByte, (void)extraWord1, (void)extraWord2;
  }
  virtual void procOtherD(const char*, uint16_t, int32_t, int32_t) {}
  virtual void procOtherE(const char*, uint16_t) {}
  virtual void procOtherF(const char*, uint16_t) {}
  virtual void procGroupDateTime(char, int32_t, uint16_t) {}

protected:
  IProcPkgs() = default;
  IProcPkgs(const IProcPkgs&) = default;
  IProcPkgs& operator=(const IProcPkgs&) = default;
  ~IProcPkgs() = default;
};
