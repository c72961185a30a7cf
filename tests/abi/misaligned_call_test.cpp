// misaligned_call_test.cpp - every export of both 32-bit DLLs called the way a careless
// host might: with the stack aligned to 4 bytes only (each of 4, 8 and 12 modulo 16).
// The result and the buffer must equal those of an ordinary call, and the stack pointer
// after the call must equal the one before it: cdecl, the caller pops the arguments.
//
// i386 only: the call is made by a few lines of assembly that set the stack pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_list.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

#if !defined(__i386__)
#error "this test is for 32-bit x86 only"
#endif

// int32_t CallOnStack(fn, args, count, misalign, esp[2]): pushes count 32-bit args (last
// first) on a stack whose pointer is misalign modulo 16 at the call, calls fn, and stores
// the stack pointer just before and just after the call in esp[0] and esp[1].
extern "C" int32_t CallOnStack(const void *fn, const uint32_t *args, uint32_t count,
                               uint32_t misalign, uint32_t *esp);
#define QUORVEL_STR2(x) #x
#define QUORVEL_STR(x) QUORVEL_STR2(x)
#define QUORVEL_SYMBOL(name) QUORVEL_STR(__USER_LABEL_PREFIX__) #name
asm(".text\n"
    ".globl " QUORVEL_SYMBOL(CallOnStack) "\n"
    QUORVEL_SYMBOL(CallOnStack) ":\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 12(%ebp), %esi\n"      // args
    "  movl 16(%ebp), %ecx\n"      // count
    "  movl %esp, %eax\n"
    "  andl $-16, %eax\n"
    "  subl $64, %eax\n"           // 16-aligned, below everything we saved
    "  leal (,%ecx,4), %edx\n"
    "  addl 20(%ebp), %edx\n"      // + 4 * count + misalign ...
    "  andl $15, %edx\n"           // ... modulo 16
    "  addl %edx, %eax\n"
    "  movl %eax, %esp\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  movl 24(%ebp), %edi\n"
    "  movl %esp, (%edi)\n"
    "  call *8(%ebp)\n"
    "  movl 24(%ebp), %edi\n"
    "  movl %esp, 4(%edi)\n"
    "  leal -12(%ebp), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

namespace quorvel::test {
namespace {

const std::string kList = GameList(
    {Game("0A1B2C3D", {{"TITLE", std::string("Title &amp; ") + jp::kNihongoUtf8},
                       {"PUBLISHER", "Maker"},
                       {"SOURCEROM", "Genre"},
                       {"IM2CRC", std::string("1,980") + jp::kYenUtf8},
                       {"IM1CRC", std::string("2005") + jp::kYearUtf8 + "3" + jp::kMonthUtf8 + "5" +
                                      jp::kDayUtf8},
                       {"LOCATION", "24"},
                       {"RELEASENUMBER", "0042"},
                       {"SAVETYPE", "1999"}})});

struct Outcome {
  int32_t result;
  std::string bytes;
};

// Calls one export with the given arguments, ordinarily (misalign < 0) or on a stack of
// the given misalignment, into a fresh 64-byte buffer.
Outcome Invoke(const void *fn, int argumentCount, int32_t outSize, int misalign, bool &stackKept) {
  std::vector<char> buffer(80, '\x5A');
  char *pointer = buffer.data();
  const uint32_t args5[] = {reinterpret_cast<uint32_t>(kList.c_str()),
                            reinterpret_cast<uint32_t>("a1b2c3d"), 0,
                            reinterpret_cast<uint32_t>(&pointer), static_cast<uint32_t>(outSize)};
  const uint32_t args2[] = {reinterpret_cast<uint32_t>(&pointer), static_cast<uint32_t>(outSize)};
  const uint32_t *args = argumentCount == 5 ? args5 : args2;
  int32_t result;
  stackKept = true;
  if (misalign < 0) {
    if (argumentCount == 5)
      result = reinterpret_cast<QuorvelFieldGetter>(const_cast<void *>(fn))(
          kList.c_str(), "a1b2c3d", 0, &pointer, outSize);
    else if (argumentCount == 2)
      result = reinterpret_cast<QuorvelStringGetter>(const_cast<void *>(fn))(&pointer, outSize);
    else
      result = reinterpret_cast<QuorvelVersionGetter>(const_cast<void *>(fn))();
  } else {
    uint32_t esp[2] = {0, 0};
    result = CallOnStack(fn, args, static_cast<uint32_t>(argumentCount), static_cast<uint32_t>(misalign), esp);
    stackKept = esp[0] == esp[1] && esp[0] % 16 == static_cast<uint32_t>(misalign);
  }
  return {result, std::string(buffer.begin(), buffer.end())};
}

TEST(MisalignedStack, EveryExportOfBothDllsWorksAndLeavesTheStackToTheCaller) {
  for (const char *name : kDeliverables) {
    const Plugin &p = LoadPlugin(name);
    const struct {
      const char *name;
      const void *fn;
      int arguments;
    } exports[] = {
        {"GetCountry", reinterpret_cast<const void *>(p.GetCountry), 5},
        {"GetGenre", reinterpret_cast<const void *>(p.GetGenre), 5},
        {"GetImgNum", reinterpret_cast<const void *>(p.GetImgNum), 5},
        {"GetMaker", reinterpret_cast<const void *>(p.GetMaker), 5},
        {"GetPluginAuthor", reinterpret_cast<const void *>(p.GetPluginAuthor), 2},
        {"GetPluginInfo", reinterpret_cast<const void *>(p.GetPluginInfo), 2},
        {"GetPluginVersion", reinterpret_cast<const void *>(p.GetPluginVersion), 0},
        {"GetPrice", reinterpret_cast<const void *>(p.GetPrice), 5},
        {"GetSaleDate", reinterpret_cast<const void *>(p.GetSaleDate), 5},
        {"GetTitle", reinterpret_cast<const void *>(p.GetTitle), 5},
        {"GetYear", reinterpret_cast<const void *>(p.GetYear), 5},
    };
    for (const auto &e : exports) {
      for (int32_t outSize : {0, 5, 64}) {
        bool kept = true;
        const Outcome expected = Invoke(e.fn, e.arguments, outSize, -1, kept);
        for (int misalign : {4, 8, 12}) {
          SCOPED_TRACE(std::string(name) + " " + e.name + " outSize " + std::to_string(outSize) +
                       " stack " + std::to_string(misalign) + " mod 16");
          const Outcome got = Invoke(e.fn, e.arguments, outSize, misalign, kept);
          EXPECT_TRUE(kept) << "the stack pointer moved across the call";
          EXPECT_EQ(got.result, expected.result);
          EXPECT_EQ(got.bytes, expected.bytes);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::test
