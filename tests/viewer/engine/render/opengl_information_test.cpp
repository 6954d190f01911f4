// The "OpenGL information" report of the current context.
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/render/opengl_information.h"

namespace {

class OpenGLInformation : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_saved = *GLFeatures;
    }
    void TearDown() override { *GLFeatures = m_saved; }

    static bool Contains(const std::string& report, const std::string& line)
    {
        return report.find("\r\n" + line + "\r\n") != std::string::npos;
    }

private:
    TGLFeatures m_saved;
};

TEST_F(OpenGLInformation, ReportStartsWithTheProgramAndEndsWithTheRenderbufferLimit)
{
    GLFeatures->FramebufferSupport = TGLSupportLevel::Standard;
    GLFeatures->MaxRenderbufferEdge = 4096;
    const std::string report = GLInformationReport();
    EXPECT_TRUE(IsPrefix("OpenGL information (detected by " + ApplicationName() + "):\r\n\r\n--------\r\nVersion:\r\n",
                         report, false));
    EXPECT_TRUE(IsSuffix("\r\n  Max renderbuffer size: 4096", report, false)) << SRight(report, 60);
    EXPECT_TRUE(Contains(report, "  Framebuffer Object: Standard (or ARB \"core extension\")"));
    EXPECT_TRUE(Contains(report, "  Double buffer: FALSE"));
    EXPECT_TRUE(Contains(report, "  Max texture units: " + IntToStr(GLFeatures->TextureUnitCount)));
    EXPECT_TRUE(Contains(report, DescribeVersion(*GLVersion)));
    EXPECT_TRUE(Contains(report, "  1.2: " + std::string(GLFeatures->HasGL12 ? "TRUE" : "FALSE")));
}

TEST_F(OpenGLInformation, MissingFeaturesAreNamedInsteadOfTheirLimits)
{
    struct TRow {
        void (*Change)(TGLFeatures&);
        std::string Line;
    };
    const TRow rows[] = {
        {[](TGLFeatures& f) { f.HasAnisotropicFiltering = false; },
         "  Max texture max anisotropy: EXT_texture_filter_anisotropic not available"},
        {[](TGLFeatures& f) { f.HasAnisotropicFiltering = true, f.MaxAnisotropy = 16; },
         "  Max texture max anisotropy: 16"},
        {[](TGLFeatures& f) { f.CubeMapSupport = TGLSupportLevel::None; },
         "  Max cube map texture size: Cube maps not available"},
        {[](TGLFeatures& f) { f.Texture3DSupport = TGLSupportLevel::None; },
         "  Max 3d texture size: 3D textures not available"},
        {[](TGLFeatures& f) { f.Texture3DSupport = TGLSupportLevel::Standard; }, "  3D textures: Standard"},
        {[](TGLFeatures& f) { f.HasOcclusionQuery = false; },
         "  Query counter bits (for occlusion query): ARB_occlusion_query not available"},
        {[](TGLFeatures& f) { f.FramebufferSupport = TGLSupportLevel::Extension; }, "  Framebuffer Object: Extension"},
    };
    const TGLFeatures original = *GLFeatures;
    for (const TRow& row : rows) {
        *GLFeatures = original;
        row.Change(*GLFeatures);
        EXPECT_TRUE(Contains(GLInformationReport(), row.Line)) << row.Line;
    }
    *GLFeatures = original;
    GLFeatures->FramebufferSupport = TGLSupportLevel::None;
    EXPECT_TRUE(IsSuffix("  Max renderbuffer size: Framebuffer not available", GLInformationReport(), false));
}

TEST(OpenGLVersionDescription, VersionAndVendorLines)
{
    const TGenericGLVersion version("2.1.3 Mesa 23");
    EXPECT_EQ(DescribeVersion(version),
              "  Version parsed: major: 2, minor: 1, release exists: TRUE, release: 3, "
              "vendor-specific information: \"Mesa 23\"");
}

}  // namespace
