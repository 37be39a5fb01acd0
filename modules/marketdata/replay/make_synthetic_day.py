#!/usr/bin/python3
# Writes the synthetic trading day the default frame receiver replays (record format:
# README.md beside this script). Nothing in it was recorded from a market: every price,
# volume and quote comes from the rules below and one fixed-seed generator, so the file is
# the same on every run and machine (integer arithmetic only).
#
# The day, 2024-01-02, group "E":
#   - 08:30:00  an ignored record (procOtherA) opens the replay: the default receiver starts
#               playing as it is made, before a script attaches its analysers, so the first
#               record is delivered unseen; at the shipped speed (7200 times real time) the
#               next one follows a quarter of a second later.
#   - 09:00:00  the group's date and time; the previous closes of the index future EHIFC
#               (16810), the index EHSI (16800.00) and its 49 members.
#   - the index EHSI: from 09:30 to 12:00 and 13:00 to 16:00, one "nominal" report a minute,
#               a walk of whole steps of 0.01 points; "open", "high" and "low" as they change.
#   - the future EHIFC: from 09:15 to 12:00 and 13:00 to 16:15, one trade a minute (1 to 30
#               contracts, turnover = price x contracts x 50) at the bid or the ask quoted just
#               before it (ask = bid + 1 around the index plus a basis that shrinks from 10 to
#               1), then its "nominal", cumulative "shares" and "turnover", and "open", "high",
#               "low" as they change. One trade at 10:00 is a late "P" print and one at 14:00 an
#               auction "U" trade.
#   - the members: every 15 minutes from 09:30, one trade each (lots of 500 shares, 1 to 20
#               lots), priced at the member's previous close moved as the index moved, plus
#               noise of up to two ticks of 0.05, never below one tick.
#   - 16:30:00  the group's time once more, the last record: a script that sees it knows the
#               whole day has been delivered.
# Run from anywhere; writes the file named on the command line (default: the data tree's
# data/marketdata/synthetic-day.txt), GBK-compatible ASCII with CR LF line ends. With --check
# it writes nothing and exits 1 when the named file differs from what it would write.
import os
import sys

DATE = 20240102
MEMBERS = [
    "E00001", "E00002", "E00003", "E00004", "E00005", "E00006", "E00011", "E00012", "E00013",
    "E00016", "E00017", "E00019", "E00023", "E00066", "E00083", "E00101", "E00144", "E00151",
    "E00267", "E00291", "E00293", "E00322", "E00330", "E00386", "E00388", "E00494", "E00688",
    "E00700", "E00762", "E00836", "E00857", "E00883", "E00939", "E00941", "E01044", "E01088",
    "E01109", "E01199", "E01299", "E01398", "E01880", "E01898", "E01928", "E02318", "E02388",
    "E02600", "E02628", "E03328", "E03988",
]


class Lcg:
    """The C runtime's classic generator (214013, 2531011), 15-bit results."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def between(self, low, high):  # low..high, both included
        return low + self.next() % (high - low + 1)


def t_of(hhmm):  # a time of day in the records' 2-second units
    return (hhmm // 100) * 1800 + (hhmm % 100) * 30


def minutes(start, end):  # start included, end excluded, as HHMM
    out, m = [], (start // 100) * 60 + start % 100
    while m < (end // 100) * 60 + end % 100:
        out.append((m // 60) * 100 + m % 60)
        m += 1
    return out


def number(hundredths):  # a price in hundredths, written as C reads it
    whole, part = divmod(hundredths, 100)
    return str(whole) if part == 0 else f"{whole}.{part:02d}".rstrip("0")


class DayRange:
    """A code's open, high and low of the day: each new one is reported, then the nominal price."""

    def __init__(self, code, text):
        self.code, self.text = code, text  # text writes a price as the records hold it
        self.high = self.low = None

    def report(self, add, t, price):
        def say(field):
            add(t, f"R\t{field}\t{self.code}\t{t}\t{self.text(price)}")
        if self.high is None:
            self.high = self.low = price
            say("open")
        if price > self.high:
            self.high = price
            say("high")
        if price < self.low:
            self.low = price
            say("low")
        say("nominal")


def build():
    rng = Lcg(20240102)
    events = []  # (t, order, line): stable-sorted by time, then by the order of making

    def add(t, line):
        events.append((t, len(events), line))

    add(t_of(830), "O\tA\tEHIFC\t" + str(t_of(830)) + "\t0")
    open_t = t_of(900)
    add(open_t, f"G\tE\t{DATE}\t{open_t}")
    index_prev, future_prev = 1680000, 16810  # hundredths of a point; whole points
    add(open_t, f"R\tprvClose\tEHIFC\t{open_t}\t{future_prev}")
    add(open_t, f"R\tprvClose\tEHSI\t{open_t}\t{number(index_prev)}")
    member_prev = []  # hundredths of a dollar, multiples of 5 (a tick of 0.05)
    for code in MEMBERS:
        prev = rng.between(100, 8000) * 5
        member_prev.append(prev)
        add(open_t, f"R\tprvClose\t{code}\t{open_t}\t{number(prev)}")

    # The index, minute by minute; its level at each minute is what the future and the
    # members follow (09:15 to 09:30 it stays at the previous close).
    index_at = {}
    level = index_prev
    index_day = DayRange("EHSI", number)
    trading = minutes(930, 1200) + minutes(1300, 1600)
    for hhmm in trading:
        drift = 3 if hhmm < 1200 else -2
        level += (rng.between(-600, 600) + drift * 100)
        index_day.report(add, t_of(hhmm), level)
        index_at[hhmm] = level
    last = index_prev
    for hhmm in minutes(915, 1200) + minutes(1300, 1615):
        last = index_at.get(hhmm, last)
        index_at[hhmm] = last

    # The future: quotes, then one trade at the bid or the ask, then its reports.
    future_minutes = minutes(915, 1200) + minutes(1300, 1615)
    shares = turnover = 0
    future_day = DayRange("EHIFC", str)
    for i, hhmm in enumerate(future_minutes):
        t = t_of(hhmm)
        basis = 10 - (10 * i) // len(future_minutes)
        bid = (index_at[hhmm] + 50) // 100 + basis - rng.between(0, 1)
        ask = bid + 1
        add(t, f"R\tbid\tEHIFC\t{t}\t{bid}")
        add(t, f"R\task\tEHIFC\t{t}\t{ask}")
        price = ask if rng.between(0, 1) else bid
        contracts = rng.between(1, 30)
        kind = "P" if hhmm == 1000 else "U" if hhmm == 1400 else "_"
        value = price * contracts * 50
        add(t, f"T\tEHIFC\t{kind}\t{t}\t0\t{price}\t{contracts}\t{value}\t0\t0\t0")
        shares += contracts
        turnover += value
        future_day.report(add, t, price)
        add(t, f"R\tshares\tEHIFC\t{t}\t{shares}")
        add(t, f"R\tturnover\tEHIFC\t{t}\t{turnover}")

    # The members, every quarter of an hour.
    for hhmm in [m for m in trading if m % 100 in (0, 15, 30, 45)]:
        t = t_of(hhmm)
        for code, prev in zip(MEMBERS, member_prev):
            moved = prev * index_at[hhmm] // index_prev
            price = max(5, (moved // 5 + rng.between(-2, 2)) * 5)
            lots = rng.between(1, 20)
            value = price * lots * 500  # hundredths of a dollar
            add(t, f"T\t{code}\t_\t{t}\t0\t{number(price)}\t{lots * 500}\t{number(value)}\t0\t0\t0")

    close_t = t_of(1630)
    add(close_t, f"G\tE\t{DATE}\t{close_t}")

    events.sort()
    return "".join(line + "\r\n" for _, _, line in events)


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    here = os.path.dirname(os.path.abspath(__file__))
    target = paths[0] if paths else os.path.join(here, "../../../data/marketdata/synthetic-day.txt")
    head = ("# A synthetic trading day, made by modules/marketdata/replay/make_synthetic_day.py\r\n"
            "# (the rules it follows are written there); not recorded from any market.\r\n")
    text = (head + build()).encode("ascii")
    if check:
        with open(target, "rb") as f:
            same = f.read() == text
        if not same:
            print(f"{target} is not what make_synthetic_day.py writes", file=sys.stderr)
        return 0 if same else 1
    with open(target, "wb") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
