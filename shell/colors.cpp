// The colour sets as the program ships them. Each row is one pair,
// colour/monochrome; the comment names the role of toolkit/color_roles.h.
#include "shell/colors.h"

#include "toolkit/color_roles.h"

namespace fvx::shell {

const ColorSet BrowseColors = {{
    {0x07, 0x07},  // text
    {0x1C, 0x0F},  // control characters
    {0x1F, 0x07},  // frame
    {0x70, 0x0F},  // header
    {0x07, 0x07},  // shadow
    {0x0E, 0x0E},  // highlight (search hit)
    {0x1E, 0x70},  // prompt: MessageColors
    {0x1E, 0x70},  // selected prompt
    {0x5E, 0x07},  // protected prompt
    {0x1E, 0x70},  // field
    {0x1F, 0x70},  // field while editing
    {0x5F, 0x70},  // protected field
    {0x1F, 0x07},  // scroll-bar track
    {0x1F, 0x07},  // slider and arrows
    {0x70, 0x07},  // hot spot
    {0x5F, 0x0F},  // marked block
    {0x4F, 0x70},  // marker
    {0x0F, 0x0F},  // delimiter
    {0x70, 0x70},  // selected delimiter
    {0x07, 0x07},  // protected delimiter
    {0x2F, 0x70},  // selected item
    {0x17, 0x07},  // protected item
    {0x1F, 0x0F},  // alternate item
    {0x1F, 0x0F},  // alternate selected item
    {0x2F, 0x70},  // help emphasis A
    {0x1F, 0x0F},  // help emphasis B
    {0x1F, 0x0F},  // help emphasis C
    {0x1B, 0x70},  // unselected cross reference
    {0x1E, 0x09},  // selected cross reference
    {0x5F, 0x70},  // marked item
    {0x4F, 0x70},  // mouse pointer
}};

const ColorSet PickColors = {{
    {0x1F, 0x07},  // text
    {0x1C, 0x0F},  // control characters
    {0x1F, 0x07},  // frame
    {0x1F, 0x0F},  // header
    {0x20, 0x07},  // shadow
    {0x5F, 0x70},  // highlight
    {0x1F, 0x0F},  // prompt
    {0x1F, 0x0F},  // selected prompt
    {0x07, 0x07},  // protected prompt
    {0x1E, 0x07},  // field
    {0x1E, 0x07},  // field while editing
    {0x07, 0x07},  // protected field
    {0x1E, 0x07},  // scroll-bar track
    {0x1E, 0x07},  // slider and arrows
    {0x70, 0x07},  // hot spot
    {0x70, 0x70},  // marked block
    {0x4F, 0x70},  // marker
    {0x0F, 0x0F},  // delimiter
    {0x70, 0x70},  // selected delimiter
    {0x07, 0x07},  // protected delimiter
    {0x5F, 0x70},  // selected item
    {0x17, 0x07},  // protected item
    {0x4F, 0x70},  // alternate item (directories)
    {0x1E, 0x0F},  // alternate selected item
    {0x2F, 0x70},  // help emphasis A
    {0x1F, 0x0F},  // help emphasis B
    {0x1F, 0x0F},  // help emphasis C
    {0x1B, 0x70},  // unselected cross reference
    {0x1E, 0x09},  // selected cross reference
    {0x5F, 0x70},  // marked item
    {0x4F, 0x70},  // mouse pointer
}};

const ColorSet MessageWindowColors = {{
    {0x1F, 0x07},  // text
    {0x1C, 0x0F},  // control characters
    {0x1F, 0x07},  // frame
    {0x1F, 0x0F},  // header
    {0x07, 0x07},  // shadow
    {0x4F, 0x70},  // highlight
    {0x1F, 0x0F},  // prompt
    {0x1F, 0x0F},  // selected prompt
    {0x07, 0x07},  // protected prompt
    {0x1E, 0x07},  // field
    {0x1E, 0x07},  // field while editing
    {0x07, 0x07},  // protected field
    {0x1E, 0x07},  // scroll-bar track
    {0x1E, 0x07},  // slider and arrows
    {0x70, 0x07},  // hot spot
    {0x70, 0x70},  // marked block
    {0x4F, 0x70},  // marker
    {0x0F, 0x0F},  // delimiter
    {0x70, 0x70},  // selected delimiter
    {0x07, 0x07},  // protected delimiter
    {0x1F, 0x70},  // selected item
    {0x17, 0x07},  // protected item
    {0x1F, 0x70},  // alternate item
    {0x5E, 0x0F},  // alternate selected item
    {0x2F, 0x70},  // help emphasis A
    {0x1F, 0x0F},  // help emphasis B
    {0x1F, 0x0F},  // help emphasis C
    {0x1B, 0x70},  // unselected cross reference
    {0x1E, 0x09},  // selected cross reference
    {0x5F, 0x70},  // marked item
    {0x1F, 0x70},  // mouse pointer
}};

ColorPair MessageColors() { return BrowseColors[kMessageColorsIndex]; }

ColorSet HelpColors() {
  ColorSet colors = PickColors;
  colors[color_role::kText].color = 0x70;
  colors[color_role::kFrame].color = 0x70;
  colors[color_role::kHeader].color = 0x70;
  return colors;
}

}  // namespace fvx::shell
