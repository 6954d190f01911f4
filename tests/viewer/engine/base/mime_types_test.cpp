#include "viewer/engine/base/mime_types.h"

#include <gtest/gtest.h>

namespace {

struct MimeRow {
    const char* Uri;
    const char* MimeType;
    bool Gzipped;
};

TEST(MimeTypesTest, ExtensionOfWholeUrlChoosesTypeInTableOrder)
{
    const MimeRow rows[] = {
        {"HTTP://host/a.WRL", "model/vrml", false},
        {"/home/u/scene.wrl", "model/vrml", false},
        {"file:///home/u/scene.wrl.gz", "model/vrml", true},
        {"scene.WRZ", "model/vrml", true},
        {"scene.x3dv", "model/x3d+vrml", false},
        {"scene.X3DVZ", "model/x3d+vrml", true},
        {"scene.x3dv.gz", "model/x3d+vrml", true},
        {"scene.x3d", "model/x3d+xml", false},
        {"scene.x3dz", "model/x3d+xml", true},
        {"scene.x3db.gz", "model/x3d+binary", true},
        {"scene.x3dbz", "", false},
        {"archive.tar.gz", "", false},
        {"a.gz", "", false},
        {"s.wrl?x=1", "", false},
        {"s.wrl#view", "", false},
        {"dir.wrl/readme", "", false},
        {"c:\\dir.wrl\\name", "", false},
        {"picture.JPE", "image/jpeg", false},
        {"picture.jpeg", "image/jpeg", false},
        {"a.png", "image/png", false},
        {"a.tpic", "image/x-targa", false},
        {"a.hdr", "image/vnd.radiance", false},
        {"a.exr", "image/x-exr", false},
        {"house.3ds", "image/x-3ds", false},
        {"walk.TANIM", "application/x-tanim", false},
        {"notes.cpp", "text/plain", false},
        {"page.shtml", "text/html", false},
        {"sheet.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", false},
        {"script.tscript", "text/x-redevezudaro", false},
        {"ftp://h/a.ogg", "audio/ogg", false},
        {"https://h/a.js", "application/javascript", false},
        {"assets:/a.mp4", "video/mp4", false},
        {"noextension", "", false},
    };
    for (const MimeRow& row : rows) {
        bool gzipped = !row.Gzipped;
        EXPECT_EQ(URIMimeType(row.Uri, gzipped), row.MimeType) << row.Uri;
        EXPECT_EQ(gzipped, row.Gzipped) << row.Uri;
    }
}

TEST(MimeTypesTest, OtherProtocolsGiveTheirOwnTypes)
{
    const MimeRow rows[] = {
        {"data:model/vrml,#VRML V2.0 utf8", "model/vrml", false},
        {"data:,abc", "text/plain", false},
        {"data:;base64,YWJj", "text/plain", false},
        {"data:model/vrml", "", false},
        {"ecmascript:function f() {}", "application/javascript", false},
        {"javascript:x.wrl", "application/javascript", false},
        {"tovelscript:x", "text/x-redevezudaro", false},
        {"redevezudaro:x", "text/x-redevezudaro", false},
        {"compiled:x", "text/x-zidari-compiled", false},
        {"mailto:a@b.wrl", "", false},
    };
    for (const MimeRow& row : rows)
        EXPECT_EQ(URIMimeType(row.Uri), row.MimeType) << row.Uri;
}

}  // namespace
