#include "sim/version_signature.h"

#include <windows.h>

#include <cstring>

namespace sim {
namespace {

constexpr std::size_t kHeaderPage = 0x1000;

std::uint8_t* imageBase() { return reinterpret_cast<std::uint8_t*>(GetModuleHandleA(nullptr)); }

IMAGE_DOS_HEADER* dosHeader() { return reinterpret_cast<IMAGE_DOS_HEADER*>(imageBase()); }

// The PE signature, file header, optional header and section table.
std::size_t ntHeadersSize() {
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(imageBase() + dosHeader()->e_lfanew);
  return sizeof nt->Signature + sizeof nt->FileHeader + nt->FileHeader.SizeOfOptionalHeader +
         nt->FileHeader.NumberOfSections * sizeof(IMAGE_SECTION_HEADER);
}

// Moves the NT headers to where the new e_lfanew points, so the header stays
// valid for Windows and Wine, which read it again later (resources, unwind
// tables on 64-bit). Offsets that would overlap the DOS header or leave the
// header page cannot hold them; then only the byte changes, as asked.
void moveNtHeaders(std::uint8_t value) {
  IMAGE_DOS_HEADER* dos = dosHeader();
  const std::size_t size = ntHeadersSize();
  const bool fits = value >= sizeof(IMAGE_DOS_HEADER) && value + size <= kHeaderPage;
  if (fits) {
    std::memmove(imageBase() + value, imageBase() + dos->e_lfanew, size);
    dos->e_lfanew = value;
  } else {
    dos->e_lfanew = static_cast<LONG>((static_cast<DWORD>(dos->e_lfanew) & ~DWORD{0xFF}) | value);
  }
}

}  // namespace

std::string writeVersionSignature(std::uint8_t value) {
  DWORD oldProtection = 0;
  if (!VirtualProtect(imageBase(), kHeaderPage, PAGE_READWRITE, &oldProtection)) {
    return "VirtualProtect on the image header failed, error " + std::to_string(GetLastError());
  }
  moveNtHeaders(value);
  DWORD unused = 0;
  VirtualProtect(imageBase(), kHeaderPage, oldProtection, &unused);
  return {};
}

std::uint8_t readVersionSignature() {
  return static_cast<std::uint8_t>(dosHeader()->e_lfanew & 0xFF);
}

}  // namespace sim
