#include "viewer/engine/base/gl/gl_version.h"

#include <gtest/gtest.h>

namespace {

struct GenericRow {
    const char* Text;
    int Major, Minor;
    bool ReleaseExists;
    int Release;
    const char* VendorVersion;
};

TEST(GLVersion, GenericTextGivesNumbersAndRest)
{
    const GenericRow rows[] = {
        {"1.4 (2.1 Mesa 7.0.4)", 1, 4, false, 0, "(2.1 Mesa 7.0.4)"},
        {"2.1.2 NVIDIA 96.43.01", 2, 1, true, 2, "NVIDIA 96.43.01"},
        {"2 .1", 2, 1, false, 0, ""},
        // No white space before the release dot: it starts the vendor text.
        {"2.1 .3", 2, 1, false, 0, ".3"},
        {"", 0, 0, false, 0, ""},
        {"3", 3, 0, false, 0, ""},
        {"3.x", 3, 0, false, 0, ""},
        {"  4.6.0 \tvendor words ", 4, 6, true, 0, "vendor words "},
        {"99999999999.1", 0, 0, false, 0, ""},
    };
    for (const GenericRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TGenericGLVersion v(row.Text);
        EXPECT_EQ(v.Major, row.Major);
        EXPECT_EQ(v.Minor, row.Minor);
        EXPECT_EQ(v.ReleaseExists, row.ReleaseExists);
        EXPECT_EQ(v.Release, row.Release);
        EXPECT_EQ(v.VendorVersion, row.VendorVersion);
    }
}

TEST(GLVersion, VersionNotBelowIgnoresRelease)
{
    TGenericGLVersion v("2.1.7");
    EXPECT_TRUE(v.VersionNotBelow(2, 1));
    EXPECT_TRUE(v.VersionNotBelow(1, 9));
    EXPECT_FALSE(v.VersionNotBelow(2, 2));
    EXPECT_FALSE(v.VersionNotBelow(3, 0));
    EXPECT_FALSE(TGenericGLVersion("").VersionNotBelow(1, 0));
}

TEST(GLVersion, OldMesaInParenthesesIsMesaWithUnreliableMipmaps)
{
    TGLVersion v("1.4 (2.1 Mesa 7.0.4)", "Brian Paul", "Mesa X11");
    EXPECT_EQ(v.Major, 1);
    EXPECT_EQ(v.Minor, 4);
    EXPECT_TRUE(v.Mesa);
    EXPECT_EQ(v.VendorMajor, 7);
    EXPECT_EQ(v.VendorMinor, 0);
    EXPECT_EQ(v.VendorRelease, 4);
    EXPECT_TRUE(v.UnreliableGenerateMipmap);

    TGLVersion newer("1.4 (2.1 Mesa 7.5)", "Brian Paul", "Mesa X11");
    EXPECT_TRUE(newer.Mesa);
    EXPECT_EQ(newer.VendorRelease, 0);
    EXPECT_FALSE(newer.UnreliableGenerateMipmap);

    // A parenthesised text without Mesa parses no vendor numbers.
    TGLVersion other("2.0 (1.5 Other 3.2)", "x", "y");
    EXPECT_FALSE(other.Mesa);
    EXPECT_EQ(other.VendorMajor, 0);
}

TEST(GLVersion, MesaAsFirstWordAndNvidiaVersion)
{
    TGLVersion mesa("2.1 Mesa 8.0.4", "VMware, Inc.", "Gallium 0.4 on llvmpipe (LLVM 0x300)");
    EXPECT_TRUE(mesa.Mesa);
    EXPECT_EQ(mesa.VendorMajor, 8);
    EXPECT_EQ(mesa.VendorMinor, 0);
    EXPECT_EQ(mesa.VendorRelease, 4);
    EXPECT_TRUE(mesa.UnreliableDepth32Buffer);
    EXPECT_FALSE(mesa.UnreliableGenerateMipmap);

    TGLVersion nvidia("2.1.2 NVIDIA 96.43.01", "NVIDIA Corporation", "GeForce");
    EXPECT_TRUE(nvidia.ReleaseExists);
    EXPECT_EQ(nvidia.Release, 2);
    EXPECT_TRUE(nvidia.VendorNVidia);
    EXPECT_FALSE(nvidia.Mesa);
    EXPECT_EQ(nvidia.VendorMajor, 96);
    EXPECT_EQ(nvidia.VendorMinor, 43);
    EXPECT_EQ(nvidia.VendorRelease, 1);
}

TEST(GLVersion, VendorFlags)
{
    TGLVersion ati("3.3.10665 Compatibility Profile Context", "ATI Technologies Inc.", "AMD Radeon HD 6570");
    EXPECT_TRUE(ati.VendorATI);
    EXPECT_EQ(ati.VendorMajor, 0);
    EXPECT_TRUE(ati.UnreliableMultisampleTextures);
    EXPECT_FALSE(ati.Fglrx);
    EXPECT_FALSE(ati.UnreliableTwoSidedLighting);
    EXPECT_FALSE(ati.UnreliableShadowMapMatrix);
    EXPECT_FALSE(ati.ResetViewportBeforeRender);

    EXPECT_TRUE(TGLVersion("1.0", "ATI", "").VendorATI);
    EXPECT_FALSE(TGLVersion("1.0", "ati technologies inc.", "").VendorATI);
    EXPECT_TRUE(TGLVersion("1.0", "nvidia corp", "").VendorNVidia);

    TGLVersion intelOld("4.0.0 - Build 9.17.10.2932", "Intel", "Intel(R) HD Graphics 4000");
    EXPECT_TRUE(intelOld.VendorIntel);
    EXPECT_EQ(intelOld.VendorMajor, 9);
    EXPECT_EQ(intelOld.VendorMinor, 17);
    EXPECT_EQ(intelOld.VendorRelease, 10);
    EXPECT_TRUE(intelOld.UnreliableMultisampleTextures);
    EXPECT_TRUE(intelOld.UnreliableGenerateMipmap);
    EXPECT_TRUE(intelOld.UnreliableCubeMapFramebuffer);
    EXPECT_TRUE(intelOld.UnreliableCubeMapCapture);

    TGLVersion intelNew("4.0.0 - Build 9.18.10.3071", "Intel", "Intel HD");
    EXPECT_FALSE(intelNew.UnreliableMultisampleTextures);
    EXPECT_FALSE(intelNew.UnreliableCubeMapCapture);

    EXPECT_TRUE(TGLVersion("1.5", "Intel", "Intel Cantiga").UnreliableVertexBuffers);
    EXPECT_FALSE(TGLVersion("1.6", "Intel", "Intel Cantiga").UnreliableVertexBuffers);
}

TEST(GLVersion, EmptyTextGivesZeroWithoutException)
{
    TGLVersion v("", "", "");
    EXPECT_EQ(v.Major, 0);
    EXPECT_EQ(v.Minor, 0);
    EXPECT_EQ(v.VendorMajor, 0);
    EXPECT_FALSE(v.Mesa);
    EXPECT_FALSE(v.VersionNotBelow(1, 0));
}

}  // namespace
