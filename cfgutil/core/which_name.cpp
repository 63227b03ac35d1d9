// cfgutil --which: the start-up's name rules, then the host's answer.
#include "cfgutil/core/which_name.h"

#include <cstdio>

#include "cfgutil/area/target_name.h"
#include "cfgutil/report/print_report.h"
#include "platform/files/image_file.h"
#include "platform/files/which_name.h"
#include "platform/text/shown_name.h"

namespace cfg {

int PrintWhere(std::string_view typedName) {
  TargetName target = ApplyTargetNameRules(typedName);
  // Inside a disk image the rules are the path's; the image is a host path as it stands.
  if (pc::ImageTarget image; pc::SplitImageName(std::string(typedName), &image))
    target.name = pc::ImageNameOf(image) + "::" + ApplyTargetNameRules(image.dosPath).name;
  const pc::WhereAnswer answer = pc::WhereIs(target.name);
  if (!answer.found) {
    std::fprintf(stderr, "cfgutil: %s: %s\n", pc::ShownName(target.name).c_str(),
                 pc::ShownName(answer.problem).c_str());
    return 1;
  }
  std::string lines = answer.where + "\n";
  for (const std::string& note : answer.notes) lines += pc::ShownName(note) + "\n";
  std::fputs(lines.c_str(), stdout);
  return StandardOutputStatus();
}

}  // namespace cfg
