// JPEG: the check of the entropy-coded data before stb_image decodes the file.
#include "formats/texture/texture_decoders.h"

#include <algorithm>
#include <cstdint>

namespace gfx::texture_detail {
namespace {

// JPEG files are checked by decoding their entropy-coded data without building pixels, in the way
// stb_image reads it. stb_image 2.27 trusts the file in ways that go wrong on damaged data: a Huffman
// table with more than 256 codes overflows an array, a scan that names a table never defined reads
// uninitialised memory, a scan whose data ends before its blocks do makes its bit reader shift past
// the width of its buffer, DC sums can overflow, and a component that no scan fills stays uninitialised.
// Files that would do any of this are refused here, so stb_image only sees complete, consistent data.

struct HuffmanTable {
  static constexpr int kFastBits = 9;
  bool Defined = false;
  std::uint32_t Count = 0;  // symbols
  std::uint8_t Symbols[256] = {};
  // Codes up to kFastBits long by their bits, padded: the length in the high byte, the symbol in the
  // low one; 0 for longer codes.
  std::uint16_t Fast[1 << kFastBits] = {};
  // For each length, the end of its codes as a 16-bit left-aligned number, and what turns a code into
  // its symbol's index.
  std::uint32_t End[17] = {};
  std::int32_t Offset[17] = {};
};

struct JpegComponent {
  std::uint32_t Id = 0, H = 1, V = 1, Quant = 0;
  bool Filled = false;  // every block decoded: by a sequential scan, or a first DC scan when progressive
  std::vector<std::uint64_t> Nonzero;  // progressive: per block, the zigzag positions holding a value
};

struct JpegState {
  HuffmanTable Dc[4], Ac[4];
  bool Quant[4] = {};
  bool HaveFrame = false, Progressive = false;
  std::uint32_t Width = 0, Height = 0, HMax = 1, VMax = 1, RestartInterval = 0;
  int Components = 0;
  JpegComponent Component[4];

  std::uint32_t McuColumns() const { return (Width + 8 * HMax - 1) / (8 * HMax); }
  std::uint32_t McuRows() const { return (Height + 8 * VMax - 1) / (8 * VMax); }
  // A component's blocks in a scan of that component alone.
  std::uint32_t BlockColumns(const JpegComponent& c) const { return ((Width * c.H + HMax - 1) / HMax + 7) / 8; }
  std::uint32_t BlockRows(const JpegComponent& c) const { return ((Height * c.V + VMax - 1) / VMax + 7) / 8; }
};

bool ReadQuantTables(Bytes segment, JpegState& state) {
  for (std::size_t at = 0; at < segment.size();) {
    const std::uint32_t precisionAndSlot = Byte(segment, at);
    if ((precisionAndSlot >> 4) > 1 || (precisionAndSlot & 15) > 3) return false;
    const std::size_t size = 1 + 64 * ((precisionAndSlot >> 4) + 1);
    if (segment.size() - at < size) return false;
    state.Quant[precisionAndSlot & 15] = true;
    at += size;
  }
  return true;
}

bool ReadHuffmanTables(Bytes segment, JpegState& state) {
  for (std::size_t at = 0; at < segment.size();) {
    if (segment.size() - at < 17) return false;
    const std::uint32_t classAndSlot = Byte(segment, at);
    if ((classAndSlot >> 4) > 1 || (classAndSlot & 15) > 3) return false;
    HuffmanTable& table = ((classAndSlot >> 4) == 0 ? state.Dc : state.Ac)[classAndSlot & 15];
    table = HuffmanTable();
    std::uint32_t symbols = 0;
    for (std::size_t length = 1; length <= 16; ++length) symbols += Byte(segment, at + length);
    if (symbols > 256 || segment.size() - at - 17 < symbols) return false;
    for (std::size_t i = 0; i < symbols; ++i) table.Symbols[i] = static_cast<std::uint8_t>(Byte(segment, at + 17 + i));
    // Canonical codes: each length's codes follow on from the previous length's, shifted left by one.
    std::uint32_t code = 0, index = 0;
    for (int length = 1; length <= 16; ++length) {
      const std::uint32_t count = Byte(segment, at + static_cast<std::size_t>(length));
      if (code + count > (1u << length)) return false;  // more codes than the length can hold
      table.Offset[length] = static_cast<std::int32_t>(index) - static_cast<std::int32_t>(code);
      for (std::uint32_t i = 0; i < count; ++i, ++code, ++index) {
        if (length > HuffmanTable::kFastBits) continue;
        const int spare = HuffmanTable::kFastBits - length;
        for (std::uint32_t fill = 0; fill < (1u << spare); ++fill)
          table.Fast[code << spare | fill] = static_cast<std::uint16_t>(length << 8 | table.Symbols[index]);
      }
      table.End[length] = code << (16 - length);
      code <<= 1;
    }
    table.Count = symbols;
    table.Defined = true;
    at += 17 + symbols;
  }
  return true;
}

CheckResult ReadFrame(std::uint32_t marker, Bytes segment, JpegState& state) {
  if (state.HaveFrame) return TextureError::Corrupt;
  if (marker > 0xC2) return TextureError::UnsupportedFormat;  // lossless, hierarchical or arithmetic coding
  if (segment.size() < 6) return TextureError::Corrupt;
  if (Byte(segment, 0) != 8) return TextureError::UnsupportedFormat;  // 12-bit samples
  state.Height = Be16(segment, 1);
  state.Width = Be16(segment, 3);
  if (!SizeFits(state.Width, state.Height)) return TextureError::TooLarge;
  const std::size_t count = Byte(segment, 5);
  if ((count != 1 && count != 3 && count != 4) || segment.size() != 6 + 3 * count) return TextureError::Corrupt;
  for (std::size_t i = 0; i < count; ++i) {
    JpegComponent& c = state.Component[i];
    c.Id = Byte(segment, 6 + 3 * i);
    c.H = Byte(segment, 7 + 3 * i) >> 4;
    c.V = Byte(segment, 7 + 3 * i) & 15;
    c.Quant = Byte(segment, 8 + 3 * i);
    if (c.H < 1 || c.H > 4 || c.V < 1 || c.V > 4 || c.Quant > 3) return TextureError::Corrupt;
    state.HMax = std::max(state.HMax, c.H);
    state.VMax = std::max(state.VMax, c.V);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (state.HMax % state.Component[i].H != 0 || state.VMax % state.Component[i].V != 0) return TextureError::Corrupt;
  state.Components = static_cast<int>(count);
  state.Progressive = marker == 0xC2;
  state.HaveFrame = true;
  return std::nullopt;
}

// The bits of one restart interval, stuffed zero bytes removed. Running into a marker or the end of
// the file while the blocks still need bits is an error.
class EntropyBits {
 public:
  EntropyBits(Bytes file, std::size_t at) : file_(file), at_(at) {}

  CheckResult Read(int count, std::uint32_t& value) {
    if (held_ < count) Fill();
    if (held_ < count) return *stop_;
    value = static_cast<std::uint32_t>(buffer_ >> (held_ - count)) & ((1u << count) - 1);
    held_ -= count;
    return std::nullopt;
  }
  // The signed value of a coefficient sent in size bits (1..15).
  CheckResult ReadValue(int size, std::int32_t& value) {
    std::uint32_t bits = 0;
    if (CheckResult error = Read(size, bits)) return error;
    value = static_cast<std::int32_t>(bits);
    if (bits < (1u << (size - 1))) value -= (1 << size) - 1;
    return std::nullopt;
  }
  CheckResult Decode(const HuffmanTable& table, std::uint32_t& symbol) {
    if (held_ < 16) Fill();
    // The next 16 bits, padded with zeros where the data has ended; a code longer than the bits
    // there are is then an error.
    const std::uint32_t next = static_cast<std::uint32_t>(
        (held_ >= 16 ? buffer_ >> (held_ - 16) : buffer_ << (16 - held_)) & 0xFFFF);
    int length = 0;
    std::uint32_t index = 0;
    if (const std::uint32_t fast = table.Fast[next >> (16 - HuffmanTable::kFastBits)]; fast != 0) {
      length = static_cast<int>(fast >> 8);
      symbol = fast & 0xFF;
    } else {
      length = HuffmanTable::kFastBits + 1;
      while (length <= 16 && next >= table.End[length]) ++length;
      if (length > 16) return TextureError::Corrupt;  // no such code
      index = static_cast<std::uint32_t>(static_cast<std::int32_t>(next >> (16 - length)) + table.Offset[length]);
      if (index >= table.Count) return TextureError::Corrupt;
      symbol = table.Symbols[index];
    }
    if (length > held_) return stop_ ? *stop_ : TextureError::Corrupt;
    held_ -= length;
    return std::nullopt;
  }
  std::size_t Position() const { return at_; }
  int HeldBits() const { return held_; }

 private:
  // Loads whole bytes while there is room, up to a marker or the end of the file.
  void Fill() {
    while (held_ <= 56 && !stop_) {
      if (at_ >= file_.size()) {
        stop_ = TextureError::Truncated;
        break;
      }
      const std::uint32_t byte = Byte(file_, at_);
      if (byte == 0xFF) {
        std::size_t next = at_ + 1;
        while (next < file_.size() && Byte(file_, next) == 0xFF) ++next;  // fill bytes
        if (next >= file_.size()) {
          stop_ = TextureError::Truncated;
          break;
        }
        if (Byte(file_, next) != 0) {
          stop_ = TextureError::Corrupt;  // a marker; data needed past it is missing
          break;
        }
        at_ = next + 1;
      } else {
        ++at_;
      }
      buffer_ = buffer_ << 8 | byte;
      held_ += 8;
    }
  }

  Bytes file_;
  std::size_t at_;
  std::uint64_t buffer_ = 0;
  int held_ = 0;
  std::optional<TextureError> stop_;
};

// Finds the restart marker that ends an interval and the data after it. stb_image looks at most 24 bits
// past the interval's last block for the marker, so less than that may lie between them.
CheckResult SkipRestartMarker(Bytes b, std::size_t& at, int unusedBits) {
  while (unusedBits < 24) {
    if (at >= b.size()) return TextureError::Truncated;
    if (Byte(b, at) != 0xFF) {
      ++at;
      unusedBits += 8;
      continue;
    }
    std::size_t next = at + 1;
    while (next < b.size() && Byte(b, next) == 0xFF) ++next;
    if (next >= b.size()) return TextureError::Truncated;
    const std::uint32_t marker = Byte(b, next);
    if (marker >= 0xD0 && marker <= 0xD7) {
      at = next + 1;
      return std::nullopt;
    }
    if (marker != 0x00) return TextureError::Corrupt;
    at = next + 1;  // a stuffed 0xFF data byte
    unusedBits += 8;
  }
  return TextureError::Corrupt;
}

// One scan's entropy-coded data, block by block, as stb_image decodes it.
class ScanCheck {
 public:
  ScanCheck(Bytes file, std::size_t at, JpegState& state) : file_(file), bits_(file, at), state_(state) {}

  CheckResult Run(Bytes header) {
    if (header.empty()) return TextureError::Corrupt;
    const std::size_t count = Byte(header, 0);
    if (count < 1 || count > static_cast<std::size_t>(state_.Components) || header.size() != 4 + 2 * count)
      return TextureError::Corrupt;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t id = Byte(header, 1 + 2 * i), selectors = Byte(header, 2 + 2 * i);
      int which = 0;
      while (which < state_.Components && state_.Component[which].Id != id) ++which;
      if (which == state_.Components || (selectors >> 4) > 3 || (selectors & 15) > 3) return TextureError::Corrupt;
      order_[i] = which;
      dc_[which] = &state_.Dc[selectors >> 4];
      ac_[which] = &state_.Ac[selectors & 15];
    }
    count_ = static_cast<int>(count);
    start_ = Byte(header, 1 + 2 * count);
    end_ = Byte(header, 2 + 2 * count);
    high_ = Byte(header, 3 + 2 * count) >> 4;
    low_ = Byte(header, 3 + 2 * count) & 15;
    if (state_.Progressive) {
      if (start_ > end_ || end_ > 63 || high_ > 13 || low_ > 13) return TextureError::Corrupt;
      if (start_ == 0 && end_ != 0) return TextureError::Corrupt;  // DC and AC in one scan
      if (count_ > 1 && start_ != 0) return TextureError::Corrupt;  // AC scans hold one component
    } else {
      if (start_ != 0 || high_ != 0 || low_ != 0) return TextureError::Corrupt;
      end_ = 63;
    }
    // Each component needs its quantisation table and the Huffman tables this scan decodes with.
    const bool needDc = !state_.Progressive || (start_ == 0 && high_ == 0);
    const bool needAc = !state_.Progressive || start_ != 0;
    for (int i = 0; i < count_; ++i) {
      const int n = order_[i];
      if (!state_.Quant[state_.Component[n].Quant]) return TextureError::Corrupt;
      if ((needDc && !dc_[n]->Defined) || (needAc && !ac_[n]->Defined)) return TextureError::Corrupt;
      if (state_.Progressive && state_.Component[n].Nonzero.empty())
        state_.Component[n].Nonzero.assign(static_cast<std::size_t>(state_.McuColumns()) * state_.Component[n].H *
                                               state_.McuRows() * state_.Component[n].V,
                                           0);
    }
    Reset();

    if (CheckResult error = count_ == 1 ? SingleComponent() : Interleaved()) return error;
    if (!state_.Progressive || (start_ == 0 && high_ == 0))
      for (int i = 0; i < count_; ++i) state_.Component[order_[i]].Filled = true;
    return std::nullopt;
  }

 private:
  void Reset() {
    for (std::int32_t& p : prediction_) p = 0;
    eob_run_ = 0;
    todo_ = state_.RestartInterval != 0 ? state_.RestartInterval : ~std::uint64_t{0};
  }

  // After each unit (an MCU, or one block of a single-component scan): a restart marker ends each
  // interval. Where stb_image would not find one it stops the scan and leaves blocks unset.
  CheckResult AfterUnit(bool last) {
    if (--todo_ > 0 || last) return std::nullopt;
    std::size_t next = bits_.Position();
    if (CheckResult error = SkipRestartMarker(file_, next, bits_.HeldBits())) return error;
    bits_ = EntropyBits(file_, next);
    Reset();
    return std::nullopt;
  }

  CheckResult SingleComponent() {
    const int n = order_[0];
    const JpegComponent& c = state_.Component[n];
    const std::uint32_t columns = state_.BlockColumns(c), rows = state_.BlockRows(c);
    const std::size_t stride = static_cast<std::size_t>(state_.McuColumns()) * c.H;
    for (std::uint32_t y = 0; y < rows; ++y)
      for (std::uint32_t x = 0; x < columns; ++x) {
        if (CheckResult error = Block(n, x + y * stride)) return error;
        if (CheckResult error = AfterUnit(y + 1 == rows && x + 1 == columns)) return error;
      }
    return std::nullopt;
  }

  CheckResult Interleaved() {
    const std::uint32_t columns = state_.McuColumns(), rows = state_.McuRows();
    for (std::uint32_t y = 0; y < rows; ++y)
      for (std::uint32_t x = 0; x < columns; ++x) {
        for (int i = 0; i < count_; ++i) {
          const int n = order_[i];
          const JpegComponent& c = state_.Component[n];
          const std::size_t stride = static_cast<std::size_t>(columns) * c.H;
          for (std::uint32_t v = 0; v < c.V; ++v)
            for (std::uint32_t h = 0; h < c.H; ++h)
              if (CheckResult error = Block(n, (x * c.H + h) + (y * c.V + v) * stride)) return error;
        }
        if (CheckResult error = AfterUnit(y + 1 == rows && x + 1 == columns)) return error;
      }
    return std::nullopt;
  }

  CheckResult Block(int n, std::size_t index) {
    if (!state_.Progressive) return SequentialBlock(n);
    if (start_ == 0) return DcBlock(n, state_.Component[n].Nonzero[index]);
    return AcBlock(n, state_.Component[n].Nonzero[index]);
  }

  // A DC difference; the running sum must stay where stb_image's arithmetic on it cannot overflow.
  CheckResult Dc(int n) {
    std::uint32_t size = 0;
    if (CheckResult error = bits_.Decode(*dc_[n], size)) return error;
    if (size > 15) return TextureError::Corrupt;
    std::int32_t difference = 0;
    if (size > 0)
      if (CheckResult error = bits_.ReadValue(static_cast<int>(size), difference)) return error;
    prediction_[n] += difference;
    if (prediction_[n] < -32767 || prediction_[n] > 32767) return TextureError::Corrupt;
    return std::nullopt;
  }

  CheckResult SequentialBlock(int n) {
    if (CheckResult error = Dc(n)) return error;
    for (std::uint32_t k = 1; k < 64;) {
      std::uint32_t symbol = 0;
      if (CheckResult error = bits_.Decode(*ac_[n], symbol)) return error;
      const std::uint32_t run = symbol >> 4, size = symbol & 15;
      if (size == 0) {
        if (symbol != 0xF0) break;  // end of block
        k += 16;
      } else {
        std::int32_t value = 0;
        if (CheckResult error = bits_.ReadValue(static_cast<int>(size), value)) return error;
        k += run + 1;
      }
    }
    return std::nullopt;
  }

  CheckResult DcBlock(int n, std::uint64_t& nonzero) {
    if (high_ == 0) {
      nonzero = 0;  // stb_image clears the block on its first DC pass
      return Dc(n);
    }
    std::uint32_t bit = 0;
    return bits_.Read(1, bit);  // refinement
  }

  CheckResult AcBlock(int n, std::uint64_t& nonzero) {
    std::uint32_t bit = 0;
    if (high_ == 0) {  // first pass over these coefficients
      if (eob_run_ > 0) {
        --eob_run_;
        return std::nullopt;
      }
      std::uint32_t k = start_;
      do {
        std::uint32_t symbol = 0;
        if (CheckResult error = bits_.Decode(*ac_[n], symbol)) return error;
        const std::uint32_t run = symbol >> 4, size = symbol & 15;
        if (size == 0) {
          if (run < 15) {
            std::uint32_t extra = 0;
            if (run > 0)
              if (CheckResult error = bits_.Read(static_cast<int>(run), extra)) return error;
            eob_run_ = (1u << run) + extra - 1;
            break;
          }
          k += 16;
        } else {
          std::int32_t value = 0;
          if (CheckResult error = bits_.ReadValue(static_cast<int>(size), value)) return error;
          k += run;
          // stb_image stores the value scaled into a short; positions past 63 land on 63.
          const std::uint64_t position = std::uint64_t{1} << std::min<std::uint32_t>(k, 63);
          if ((static_cast<std::uint32_t>(value * (1 << low_)) & 0xFFFF) != 0)
            nonzero |= position;
          else
            nonzero &= ~position;
          ++k;
        }
      } while (k <= end_);
      return std::nullopt;
    }
    // Refinement: one correction bit for each coefficient that already has a value.
    if (eob_run_ > 0) {
      --eob_run_;
      for (std::uint32_t k = start_; k <= end_; ++k)
        if (nonzero >> k & 1)
          if (CheckResult error = bits_.Read(1, bit)) return error;
      return std::nullopt;
    }
    std::uint32_t k = start_;
    do {
      std::uint32_t symbol = 0;
      if (CheckResult error = bits_.Decode(*ac_[n], symbol)) return error;
      std::uint32_t run = symbol >> 4;
      const std::uint32_t size = symbol & 15;
      if (size == 0) {
        if (run < 15) {
          std::uint32_t extra = 0;
          if (run > 0)
            if (CheckResult error = bits_.Read(static_cast<int>(run), extra)) return error;
          eob_run_ = (1u << run) - 1 + extra;
          run = 64;  // the rest of the block only refines
        }
      } else {
        if (size != 1) return TextureError::Corrupt;
        if (CheckResult error = bits_.Read(1, bit)) return error;  // the new value's sign
      }
      while (k <= end_) {
        const std::uint32_t position = k++;
        if (nonzero >> position & 1) {
          if (CheckResult error = bits_.Read(1, bit)) return error;
        } else {
          if (run == 0) {
            if (size != 0) nonzero |= std::uint64_t{1} << position;
            break;
          }
          --run;
        }
      }
    } while (k <= end_);
    return std::nullopt;
  }

  Bytes file_;
  EntropyBits bits_;
  JpegState& state_;
  int count_ = 0;
  int order_[4] = {};
  const HuffmanTable* dc_[4] = {};
  const HuffmanTable* ac_[4] = {};
  std::uint32_t start_ = 0, end_ = 63, high_ = 0, low_ = 0;
  std::int32_t prediction_[4] = {};
  std::uint32_t eob_run_ = 0;
  std::uint64_t todo_ = 0;
};

}  // namespace

// Walks the JPEG markers, checking each scan's data, up to the end-of-image marker.
CheckResult CheckJpeg(Bytes b) {
  JpegState state;
  for (std::size_t at = 2;;) {
    if (at >= b.size()) return TextureError::Truncated;
    if (Byte(b, at) != 0xFF) return TextureError::Corrupt;
    while (at < b.size() && Byte(b, at) == 0xFF) ++at;
    if (at >= b.size()) return TextureError::Truncated;
    const std::uint32_t marker = Byte(b, at++);
    if (marker == 0xD9) {  // end of image: every component must have been filled
      if (!state.HaveFrame) return TextureError::Corrupt;
      for (int i = 0; i < state.Components; ++i)
        if (!state.Component[i].Filled) return TextureError::Corrupt;
      return std::nullopt;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
    if (b.size() - at < 2) return TextureError::Truncated;
    const std::size_t length = Be16(b, at);
    if (length < 2) return TextureError::Corrupt;
    if (b.size() - at < length) return TextureError::Truncated;
    const Bytes segment = b.substr(at + 2, length - 2);
    at += length;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame)
      if (CheckResult error = ReadFrame(marker, segment, state)) return error;
    if (marker == 0xDB && !ReadQuantTables(segment, state)) return TextureError::Corrupt;
    if (marker == 0xC4 && !ReadHuffmanTables(segment, state)) return TextureError::Corrupt;
    if (marker == 0xDD) {  // restart interval
      if (segment.size() != 2) return TextureError::Corrupt;
      state.RestartInterval = Be16(segment, 0);
    }
    if (marker != 0xDA) continue;
    if (!state.HaveFrame) return TextureError::Corrupt;
    if (CheckResult error = ScanCheck(b, at, state).Run(segment)) return error;
    // Skip to the next marker that is not a restart marker.
    for (;;) {
      if (at >= b.size()) return TextureError::Truncated;
      if (Byte(b, at) != 0xFF) {
        ++at;
        continue;
      }
      if (at + 1 >= b.size()) return TextureError::Truncated;
      const std::uint32_t next = Byte(b, at + 1);
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        at += 2;
      } else if (next == 0xFF) {
        ++at;
      } else {
        break;
      }
    }
  }
}

}  // namespace gfx::texture_detail
