#include "editors/editor_installation.h"

#include "editors/attachment_editor.h"
#include "editors/page_layout_editor.h"
#include "editors/polygon_editor.h"
#include "editors/side_editor.h"
#include "editors/viewpoints_editor.h"
#include "editors/wall_editor.h"

void InstallEditors()
{
    InstallWallEditor();
    InstallPolygonEditor();
    InstallPageLayoutEditor();
    InstallSideEditor();
    InstallAttachmentEditor();
    InstallViewpointsEditor();
}
