/*
 * Builds failure codes from 32-bit patterns at compile time and classifies results by sign alone.
 */
#pragma once
// Result codes of the platform: HRESULT-style longs, negative on failure.
#include <cstdint>

using HRESULT = long;

constexpr long KOVMakeResult(std::uint32_t code) {
  // Going through int32_t makes bit 31 the sign; with a 64-bit long, 0x80004005 converted directly
  // would stay positive and pass SUCCEEDED.
  return static_cast<long>(static_cast<std::int32_t>(code));
}

inline constexpr long S_OK = 0;
inline constexpr long S_FALSE = 1;
inline constexpr long E_FAIL = KOVMakeResult(0x80004005u);
inline constexpr long E_INVALIDARG = KOVMakeResult(0x80070057u);
inline constexpr long E_NOTIMPL = KOVMakeResult(0x80004001u);
inline constexpr long E_NOINTERFACE = KOVMakeResult(0x80004002u);
inline constexpr long E_OUTOFMEMORY = KOVMakeResult(0x8007000Eu);
inline constexpr long E_UNEXPECTED = KOVMakeResult(0x8000FFFFu);

// S_FALSE (1) passes too, so only comparing with S_OK distinguishes it.
constexpr bool SUCCEEDED(long rc) {
  return rc >= 0;
}
constexpr bool FAILED(long rc) {
  return rc < 0;
}
