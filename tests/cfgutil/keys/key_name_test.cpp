// Key names: one table of key strings and the names they get, from the empty string over
// the first and last code of every named range to the cut at 255 characters.
#include "cfgutil/keys/key_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

using test_support::Bytes;

struct Case {
  std::string keys;
  std::string name;
};

TEST(KeyName, NamesEveryKindOfPiece) {
  const Case cases[] = {
      {"", ""},
      // Plain bytes: the four with names of their own before the control-key rule.
      {Bytes({0x08}), "<BackSp>"},
      {Bytes({0x09}), "<Tab>"},
      {Bytes({0x0D}), "<Enter>"},
      {Bytes({0x1B}), "<Esc>"},
      {Bytes({0x01}), "<CtrlA>"},
      {Bytes({0x0A}), "<CtrlJ>"},
      {Bytes({0x1C}), "<Ctrl\\>"},
      {Bytes({0x1F}), "<Ctrl_>"},
      {Bytes({0x20}), "<Space>"},
      {Bytes({0x21}), "!"},
      {Bytes({0x7E}), "~"},
      {Bytes({0xFF}), "\xFF"},
      {"AB", "AB"},
      // Extended codes: first and last of each range.
      {Bytes({0, 0x0F}), "<ShiftTab>"},
      {Bytes({0, 0x10}), "<AltQ>"},
      {Bytes({0, 0x19}), "<AltP>"},
      {Bytes({0, 0x1E}), "<AltA>"},
      {Bytes({0, 0x26}), "<AltL>"},
      {Bytes({0, 0x2C}), "<AltZ>"},
      {Bytes({0, 0x32}), "<AltM>"},
      {Bytes({0, 0x3B}), "<F1>"},
      {Bytes({0, 0x44}), "<F10>"},
      {Bytes({0, 0x47}), "<Home>"},
      {Bytes({0, 0x48}), "<Up>"},
      {Bytes({0, 0x49}), "<PgUp>"},
      {Bytes({0, 0x4B}), "<Left>"},
      {Bytes({0, 0x4D}), "<Right>"},
      {Bytes({0, 0x4F}), "<End>"},
      {Bytes({0, 0x50}), "<Down>"},
      {Bytes({0, 0x51}), "<PgDn>"},
      {Bytes({0, 0x52}), "<Ins>"},
      {Bytes({0, 0x53}), "<Del>"},
      {Bytes({0, 0x54}), "<ShiftF1>"},
      {Bytes({0, 0x5D}), "<ShiftF10>"},
      {Bytes({0, 0x5E}), "<CtrlF1>"},
      {Bytes({0, 0x67}), "<CtrlF10>"},
      {Bytes({0, 0x68}), "<AltF1>"},
      {Bytes({0, 0x71}), "<AltF10>"},
      {Bytes({0, 0x72}), "<CtrlPrtSc>"},
      {Bytes({0, 0x73}), "<CtrlLeft>"},
      {Bytes({0, 0x74}), "<CtrlRight>"},
      {Bytes({0, 0x75}), "<CtrlEnd>"},
      {Bytes({0, 0x76}), "<CtrlPgDn>"},
      {Bytes({0, 0x77}), "<CtrlHome>"},
      {Bytes({0, 0x78}), "<Alt1>"},
      {Bytes({0, 0x80}), "<Alt9>"},
      {Bytes({0, 0x81}), "<Alt0>"},
      {Bytes({0, 0x82}), "<Alt->"},
      {Bytes({0, 0x83}), "<Alt=>"},
      {Bytes({0, 0x84}), "<CtrlPgUp>"},
      {Bytes({0, 0x90}), "<CtrlUp>"},
      {Bytes({0, 0x96}), "<CtrlDown>"},
      // The F11/F12 names answer to two codes each.
      {Bytes({0, 0x85, 0, 0x98}), "<F11><F11>"},
      {Bytes({0, 0x86, 0, 0x99}), "<F12><F12>"},
      {Bytes({0, 0x87, 0, 0xA2}), "<ShiftF11><ShiftF11>"},
      {Bytes({0, 0x88, 0, 0xA3}), "<ShiftF12><ShiftF12>"},
      {Bytes({0, 0x89, 0, 0xAC}), "<CtrlF11><CtrlF11>"},
      {Bytes({0, 0x8A, 0, 0xAD}), "<CtrlF12><CtrlF12>"},
      {Bytes({0, 0x8B, 0, 0xB6}), "<AltF11><AltF11>"},
      {Bytes({0, 0x8C, 0, 0xB7}), "<AltF12><AltF12>"},
      // Codes no key sends, at the edges of the gaps.
      {Bytes({0, 0x00}), "<?>"},
      {Bytes({0, 0x03}), "<?>"},
      {Bytes({0, 0x0E}), "<?>"},
      {Bytes({0, 0x1A}), "<?>"},
      {Bytes({0, 0x1D}), "<?>"},
      {Bytes({0, 0x27}), "<?>"},
      {Bytes({0, 0x2B}), "<?>"},
      {Bytes({0, 0x33}), "<?>"},
      {Bytes({0, 0x3A}), "<?>"},
      {Bytes({0, 0x45}), "<?>"},
      {Bytes({0, 0x4A}), "<?>"},
      {Bytes({0, 0x8D}), "<?>"},
      {Bytes({0, 0x97}), "<?>"},
      {Bytes({0, 0xB8}), "<?>"},
      {Bytes({0, 0xFF}), "<?>"},
      // Mixed strings, and a 00h that ends the string with no code behind it.
      {Bytes({0x0B, 0, 0x3B}), "<CtrlK><F1>"},
      {Bytes({0, 0x3B, 0, 0x44}), "<F1><F10>"},
      {Bytes({0x21, 0x20, 0x09, 0}), "!<Space><Tab><?>"},
      {Bytes({0}), "<?>"},
      {Bytes({0, 0, 0}), "<?><?>"},
  };
  for (const Case& c : cases) EXPECT_EQ(cfg::KeyName(c.keys), c.name) << c.name;
}

TEST(KeyName, LongTextsAreCutTo255Characters) {
  EXPECT_EQ(cfg::KeyName(std::string(255, 'x')), std::string(255, 'x'));
  // 36 times "<CtrlA>" make 252 characters; the 37th is cut after "<Ct".
  const std::string name = cfg::KeyName(std::string(255, '\x01'));
  ASSERT_EQ(name.size(), 255u);
  EXPECT_EQ(name.substr(245), "<CtrlA><Ct");
}

}  // namespace
