#!/usr/bin/env python3
"""Fails when an include in src/ points upward or sideways between features, or uses __has_include.

Layers, lowest first: platform < foundation < session < sign < features < app. A file may include
its own layer and the layers below it. The sign-in kit (sign/) serves every feature, screens
included, and includes only platform, foundation and session. A feature includes no header of
another feature's folder, whatever it holds (screen, cells, card, panel, pictures, records or
service): features open each other's screens through the routing interface
(foundation/ui/ScreenRouter.h), only the app knows every feature's screens, and a piece that two
features share lives below both, in sign/, session/ or foundation/, whichever owns its concept.

Screens open the next screen with showViewController() (the navigation layer's one rule: only
while the screen is on top), never with a navigation controller's pushViewController(); they
close themselves with popIfOnTop() and its kin (popToRootIfOnTop, popToIfOnTop, and for a
screen whose subject has gone popWithScreensAbove, popScreensAbove), never with a navigation
controller's pop: a back tap, a reply, a toast or an alert's button that comes after the user
moved on closes nothing. Only the platform and the app's router, which switches tabs, push and
pop directly.

    check_layers.py SRC_DIR       check a source tree (exit 1 and a list of faults)
    check_layers.py --self-test   prove the check catches what it should
"""
import os
import re
import sys
import tempfile

FEATURES = ["coursesign", "dorm", "leave", "chat", "contacts", "activity", "evaluation",
            "enrollment", "profile", "campus", "login", "home"]
FEATURE_RANK = 4
RANK = {"platform": 0, "foundation": 1, "session": 2, "sign": 3, "app": 5}
RANK.update({f: FEATURE_RANK for f in FEATURES})
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".h.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
HAS_INCLUDE = re.compile(r"__has_include")
SCREEN = re.compile(r"(Controller|View|Cell)\.h$")
DIRECT_PUSH = re.compile(r"(->|\.)pushViewController\s*\(")
DIRECT_POP = re.compile(r"(->|\.)pop(ViewControllerAnimated|ToRootViewControllerAnimated|ToViewController)\s*\(")
PUSHES_DIRECTLY = ("platform", "app")


def sideways_advice(header):
    if SCREEN.search(header):
        return "open its screens through the router"
    return "move the shared piece down to sign/, session/ or foundation/, whichever owns it"


def faults_in(src_dir):
    faults = []
    for root, _dirs, files in os.walk(src_dir):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src_dir).replace(os.sep, "/")
            own = rel.split("/", 1)[0]
            if own not in RANK:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    where = "%s:%d" % (rel, number)
                    if HAS_INCLUDE.search(line):
                        faults.append("%s: __has_include (include the screen directly)" % where)
                    code = line.split("//", 1)[0]
                    if own not in PUSHES_DIRECTLY and DIRECT_PUSH.search(code):
                        faults.append("%s: pushes past the navigation rule (use showViewController)" % where)
                    if own not in PUSHES_DIRECTLY and DIRECT_POP.search(code):
                        faults.append("%s: pops past the closing rule (use popIfOnTop or its kin)" % where)
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = m.group(1)
                    if header.startswith(("./", "../")):
                        # A path beside the file is read as the path it names under src/.
                        header = os.path.normpath(os.path.join(os.path.dirname(rel), header)).replace(os.sep, "/")
                    if "/" not in header:
                        continue
                    target = header.split("/", 1)[0]
                    if target not in RANK:
                        continue
                    if RANK[target] > RANK[own]:
                        faults.append("%s: %s (layer %s) includes %s, a higher layer"
                                      % (where, own, own, header))
                    elif RANK[target] == FEATURE_RANK and RANK[own] == FEATURE_RANK and target != own:
                        faults.append("%s: feature %s includes feature %s (%s); %s"
                                      % (where, own, target, header, sideways_advice(header)))
    return faults


def self_test():
    cases = [
        ("foundation/net/A.cpp", '#include "session/model/B.h"\n', True),
        ("foundation/ui/A.h", '#include "app/AppDelegate.h"\n', True),
        ("platform/ui/A.h", '#include <foundation/ui/X.h>\n', True),
        ("contacts/A.h", '#include "app/pending/P.h"\n', True),
        ("home/A.cpp", '#include "chat/ConversationListViewController.h"\n', True),
        ("login/ui/A.cpp", '#if __has_include("home/X.h")\n#endif\n', True),
        ("home/A.cpp", '#include "session/service/W.h"\n#include "foundation/ui/S.h"\n#include "home/B.h"\n', False),
        ("app/A.cpp", '#include "chat/X.h"\n#include "login/ui/Y.h"\n', False),
        ("foundation/net/A.cpp", '#include "AES.h"\n#include <QString>\n', False),
        ("chat/A.cpp", '#include "leave/StuAskDetailThenTimeViewController.h"\n', True),
        # Any header of another feature's folder, not only its screens: records, services,
        # cells, cards, panels, pictures, a path written beside the file.
        ("chat/model/A.h", '#include "leave/LeaveModels.h"\n', True),
        ("coursesign/resign/A.h", '#include "dorm/check/DormitoryReSignRecords.h"\n', True),
        ("dorm/allocation/A.cpp", '#include "enrollment/registration/WelcomeNewsHttpTool.h"\n', True),
        ("activity/A.cpp", '#include "dorm/check/TeacherDormitoryMainCells.h"\n', True),
        ("leave/A.cpp", '#include "coursesign/CourseSignCard.h"\n', True),
        ("contacts/A.cpp", '#include "chat/ChatResources.h"\n', True),
        ("campus/navigation/A.h", '#include "../../chat/IMLocation.h"\n', True),
        ("chat/A.cpp", '#include "../leave/LeaveModels.h"\n', True),
        # A feature's own subfolders, and everything below the features, stay open to it.
        ("dorm/allocation/A.cpp", '#include "dorm/check/DormitoryCheckRecords.h"\n#include "../check/B.h"\n', False),
        ("chat/A.cpp", '#include "session/service/IMHttpTool.h"\n#include "foundation/model/LoginModels.h"\n', False),
        ("coursesign/resign/A.h", '#include "sign/resign/DormitoryReSignRecords.h"\n', False),
        ("chat/model/A.h", '#include "foundation/model/LeaveModels.h"\n#include "session/service/BindInfoService.h"\n', False),
        # The sign-in kit: every feature may include any of it, screens too; it includes
        # nothing above the session.
        ("dorm/check/A.cpp", '#include "sign/LocationViewController.h"\n#include "sign/AnswerQuestionView.h"\n', False),
        ("activity/A.h", '#include "sign/resign/AgainSignListCell.h"\n#include "sign/SignInSearchByStudnetHttpTool.h"\n', False),
        ("app/A.cpp", '#include "sign/SignChoiceAlert.h"\n', False),
        ("sign/A.cpp", '#include "session/service/W.h"\n#include "foundation/ui/quiz/Q.h"\n#include "platform/maps/M.h"\n', False),
        ("sign/resign/A.cpp", '#include "sign/B.h"\n', False),
        ("sign/A.cpp", '#include "coursesign/student/StdCourseSignAnswerViewController.h"\n', True),
        ("sign/A.h", '#include "dorm/check/DormModels.h"\n', True),
        ("sign/resign/A.cpp", '#include "app/AppRouter.h"\n', True),
        ("session/A.cpp", '#include "sign/StdSignModels.h"\n', True),
        ("foundation/ui/quiz/A.cpp", '#include "sign/AnswerQuestionView.h"\n', True),
        # Pushes go through the navigation layer's rule.
        ("leave/A.cpp", 'void f() { navigationController()->pushViewController(x, true); }\n', True),
        ("contacts/A.cpp", '    nav->pushViewController(screen, true);\n', True),
        ("leave/A.cpp", 'void f() { showViewController(x, true); }\n//   nav->pushViewController(s, true);\n', False),
        ("app/A.cpp", '    messagesNav->pushViewController(chat, true);\n', False),
        # Screens close through the navigation layer's closing rule, from a callback or not.
        ("enrollment/A.cpp", '    if (self) self->navigationController()->popViewControllerAnimated(true);\n', True),
        ("sign/A.cpp", '        nav->popToViewController(stack.at(1), true);\n', True),
        ("foundation/ui/A.cpp", '    nav.popToRootViewControllerAnimated(true);\n', True),
        ("chat/A.cpp", 'hud->showSuccess(t, [self] { if (auto* n = self->navigationController()) n->popViewControllerAnimated(true); });\n', True),
        ("leave/A.cpp", '    if (self) self->popIfOnTop();\n    popToRootIfOnTop();\n    popToIfOnTop(below);\n', False),
        ("contacts/A.cpp", '    popWithScreensAbove();\n//   nav->popViewControllerAnimated(true);\n', False),
        ("platform/ui/A.cpp", '    nav->popViewControllerAnimated(animated);\n', False),
        ("app/A.cpp", '    nav->popToRootViewControllerAnimated(false);\n', False),
    ]
    failed = 0
    for rel, text, should_fail in cases:
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(path))
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            found = bool(faults_in(tmp))
            if found != should_fail:
                failed += 1
                print("self-test: %s with %r: expected %s" % (rel, text, "a fault" if should_fail else "none"))
    return 1 if failed else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    faults = faults_in(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print("%d fault(s) against the layer and navigation rules" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
