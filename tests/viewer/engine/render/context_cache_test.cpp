// Sharing in the renderers' context cache: textures (images, movies, cube
// maps, 3D) by key, shape arrays by geometry and state, and buffer uploads
// only of what changed.
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/base/gl/builtin_outline_fonts.h"
#include "viewer/engine/base/gl/gl_video.h"
#include "viewer/engine/base/videos.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <functional>

using namespace render_test;

namespace {

int bufferDataCalls = 0, bufferSubDataCalls = 0;
void (*realBufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
void (*realBufferSubData)(GLenum, GLintptr, GLsizeiptr, const void*) = nullptr;

// Counts the uploads while it lives.
class TBufferUploadCounter {
public:
    TBufferUploadCounter()
    {
        bufferDataCalls = bufferSubDataCalls = 0;
        realBufferData = GLExt.glBufferData;
        realBufferSubData = GLExt.glBufferSubData;
        GLExt.glBufferData = [](GLenum t, GLsizeiptr s, const void* d, GLenum u) {
            ++bufferDataCalls;
            realBufferData(t, s, d, u);
        };
        GLExt.glBufferSubData = [](GLenum t, GLintptr o, GLsizeiptr s, const void* d) {
            ++bufferSubDataCalls;
            realBufferSubData(t, o, s, d);
        };
    }
    ~TBufferUploadCounter()
    {
        GLExt.glBufferData = realBufferData;
        GLExt.glBufferSubData = realBufferSubData;
    }
};

std::unique_ptr<TRGBImage> Checker()
{
    auto image = std::make_unique<TRGBImage>(4, 4);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            *reinterpret_cast<TVector3Byte*>(image->PixelPtr(x, y)) = {v, v, v};
        }
    return image;
}

}  // namespace

using ContextCache = GLTest;

TEST_F(ContextCache, ImageTexturesShareByUrlAndParameters)
{
    TGLRendererContextCache cache;
    const auto checker = Checker();
    const TRGBImage& image = *checker;
    const TTextureFilters filters{magfLinear, minfLinear};
    const TTextureWrap2D repeat{{GL_REPEAT, GL_REPEAT}}, clamp{{GL_CLAMP_TO_EDGE, GL_REPEAT}};
    const GLuint a = cache.TextureImage_IncReference(image, "file:///t.png", nullptr, repeat, 1, filters, nullptr);
    const GLuint b = cache.TextureImage_IncReference(image, "file:///t.png", nullptr, repeat, 1, filters, nullptr);
    const GLuint c = cache.TextureImage_IncReference(image, "file:///t.png", nullptr, clamp, 1, filters, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(cache.ImageTextureCount(), 2);

    // Without URL only the same node shares.
    TShapeNode firstNode, secondNode;
    TX3DNode* first = &firstNode;
    TX3DNode* second = &secondNode;
    const GLuint d = cache.TextureImage_IncReference(image, "", nullptr, repeat, 1, filters, first);
    EXPECT_EQ(cache.TextureImage_IncReference(image, "", nullptr, repeat, 1, filters, first), d);
    EXPECT_NE(cache.TextureImage_IncReference(image, "", nullptr, repeat, 1, filters, second), d);

    cache.TextureImage_DecReference(a);
    EXPECT_TRUE(glIsTexture(a));
    cache.TextureImage_DecReference(a);
    EXPECT_FALSE(glIsTexture(a));
    EXPECT_EQ(cache.ImageTextureCount(), 3);
}

TEST_F(ContextCache, GivingBackAnUnknownNameRaises)
{
    TGLRendererContextCache cache;
    try {
        cache.TextureImage_DecReference(77);
        FAIL() << "no error";
    } catch (const EInternalError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "TGLRendererContextCache.TextureImage_DecReference: no reference found to texture 77"),
                  std::string::npos)
            << e.what();
    }
    TShapeCache* missing = reinterpret_cast<TShapeCache*>(&cache);
    EXPECT_THROW(cache.Shape_DecReference(missing), EInternalError);
}

TEST_F(ContextCache, OneGeometryUnderTwoTransformsSharesArraysUnlessShaded)
{
    const struct {
        const char* Appearance;
        std::int32_t Entries;
    } cases[] = {
        {"Appearance { material Material { } }", 1},
        {"Appearance { material Material { } shaders [ WorldInfo { } ] }", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Appearance);
        TRenderScene scene;
        const std::int32_t before = SharedContextCache().ShapeArraysCount();
        scene.Load(std::string("Transform { translation -2 0 0 children DEF S Shape { appearance ") + c.Appearance
                   + " geometry QUAD } } Transform { translation 2 0 0 children USE S }");
        scene.RenderFrame(*Context);
        EXPECT_EQ(SharedContextCache().ShapeArraysCount() - before, c.Entries);
        ASSERT_EQ(scene.Shapes().size(), 2u);
    }
}

// Shape nodes of their own (prototype instances, each with its own colour)
// over one geometry share arrays, unless the arrays take something from
// the appearance that differs: the opacity baked into vertex colours,
// texture coordinates.
TEST_F(ContextCache, ShapeNodesOfOneGeometryShareArraysWhileTheirAppearancesAgreeInWhatArraysTake)
{
    const std::string colouredQuad =
        "DEF G IndexedFaceSet { coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } "
        "color Color { color [ 1 0 0, 0 1 0, 0 0 1, 1 1 0 ] } coordIndex [ 0 1 2 3 -1 ] }";
    const struct {
        std::string First, Second;
        std::int32_t Entries;
    } cases[] = {
        {"material Material { diffuseColor 1 0 0 }", "material Material { diffuseColor 0 0 1 }", 1},
        {"", "", 1},
        {"material Material { }", "material Material { transparency 0.5 }", 2},
        {"material Material { }", "material Material { } texture PixelTexture { image 1 1 3 0xFF0000 }", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.First + " / " + c.Second);
        TRenderScene scene;
        const std::int32_t before = SharedContextCache().ShapeArraysCount();
        scene.Load("Transform { translation -2 0 0 children Shape { appearance Appearance { " + c.First + " } geometry "
                   + colouredQuad
                   + " } } Transform { translation 2 0 0 children "
                     "Shape { appearance Appearance { "
                   + c.Second + " } geometry USE G } }");
        scene.RenderFrame(*Context);
        ASSERT_EQ(scene.Shapes().size(), 2u);
        EXPECT_EQ(SharedContextCache().ShapeArraysCount() - before, c.Entries);
    }
}

TEST_F(ContextCache, UnchangedArraysUploadNothing)
{
    TRenderScene scene;
    scene.Load("Shape { geometry QUAD }");
    scene.RenderFrame(*Context);
    TShapeCache* entry = scene.Shapes()[0]->ArraysEntry;
    ASSERT_TRUE(entry && entry->VertexArrays);
    ASSERT_NE(entry->BufferIds[bkCoordinate], 0u);

    TBufferUploadCounter counter;
    entry->UploadToBuffers(false);
    EXPECT_EQ(bufferDataCalls, 0);
    EXPECT_EQ(bufferSubDataCalls, 0);

    // Stale data of the same size is replaced in place; another usage re-allocates.
    entry->BuffersStale = BufferKindBit(bkCoordinate);
    entry->UploadToBuffers(false);
    EXPECT_EQ(bufferDataCalls, 0);
    EXPECT_EQ(bufferSubDataCalls, 1);
    entry->BuffersStale = BufferKindBit(bkCoordinate);
    entry->UploadToBuffers(true);
    EXPECT_EQ(bufferDataCalls, 1);
}

TEST_F(ContextCache, VideoCubeMapAnd3DTexturesShareByTheirKeys)
{
    TGLRendererContextCache cache;
    const TTextureFilters linear{magfLinear, minfLinear}, nearest{magfNearest, minfNearest};
    TShapeNode firstNode, secondNode;
    TX3DNode* first = &firstNode;
    TX3DNode* second = &secondNode;

    TVideo video;
    video.LoadFromFile(std::string(MIRVALE_TEST_DATA_DIR).append("/images/rgba.png"));
    ASSERT_TRUE(video.Loaded());
    const TTextureWrap2D repeat{{GL_REPEAT, GL_REPEAT}}, clamp{{GL_CLAMP_TO_EDGE, GL_REPEAT}};
    TGLVideo3D* movie = cache.TextureVideo_IncReference(video, "file:///m.png", repeat, 1, linear, first);
    EXPECT_EQ(cache.TextureVideo_IncReference(video, "file:///m.png", repeat, 1, linear, second), movie);
    EXPECT_EQ(cache.TextureVideo_IncReference(video, "", repeat, 1, linear, first), movie);
    EXPECT_NE(cache.TextureVideo_IncReference(video, "file:///m.png", clamp, 1, linear, first), movie);
    EXPECT_EQ(cache.VideoTextureCount(), 2);
    for (int i = 0; i < 3; ++i)
        cache.TextureVideo_DecReference(movie);
    EXPECT_EQ(cache.VideoTextureCount(), 1);

    const auto checker = Checker();
    const TEncodedImage* const faces[6] = {checker.get(), checker.get(), checker.get(),
                                           checker.get(), checker.get(), checker.get()};
    const GLuint cube = cache.TextureCubeMap_IncReference(first, linear, nullptr, faces, 1);
    EXPECT_EQ(cache.TextureCubeMap_IncReference(first, linear, nullptr, faces, 1), cube);
    EXPECT_NE(cache.TextureCubeMap_IncReference(first, nearest, nullptr, faces, 1), cube);
    EXPECT_NE(cache.TextureCubeMap_IncReference(second, linear, nullptr, faces, 1), cube);
    EXPECT_EQ(cache.CubeMapTextureCount(), 3);
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(static_cast<GLenum>(wrap), GLFeatures->ClampToEdgeMode);
    cache.TextureCubeMap_DecReference(cube);
    EXPECT_TRUE(glIsTexture(cube));
    cache.TextureCubeMap_DecReference(cube);
    EXPECT_FALSE(glIsTexture(cube));

    TRGBImage volume(4, 2, 2);
    const TTextureWrap3D repeat3{{GL_REPEAT, GL_REPEAT, GL_REPEAT}}, clampR{{GL_REPEAT, GL_REPEAT, GL_CLAMP_TO_EDGE}};
    const GLuint solid = cache.Texture3D_IncReference(first, linear, nullptr, volume, repeat3, 1);
    EXPECT_EQ(cache.Texture3D_IncReference(first, linear, nullptr, volume, repeat3, 1), solid);
    EXPECT_NE(cache.Texture3D_IncReference(first, linear, nullptr, volume, clampR, 1), solid);
    EXPECT_NE(cache.Texture3D_IncReference(first, linear, nullptr, volume, repeat3, 4), solid);
    EXPECT_EQ(cache.Texture3DCount(), 3);
    glBindTexture(GL_TEXTURE_3D, solid);
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    cache.Texture3D_DecReference(solid);
    cache.Texture3D_DecReference(solid);
    EXPECT_FALSE(glIsTexture(solid));
    EXPECT_EQ(cache.Texture3DCount(), 2);
    glBindTexture(GL_TEXTURE_3D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST_F(ContextCache, GivingBackAnUnknownTextureOfEachKindNamesTheOperation)
{
    TGLRendererContextCache cache;
    const struct {
        std::function<void()> GiveBack;
        const char* Message;
    } rows[] = {
        {[&] { cache.TextureCubeMap_DecReference(41); },
         "TGLRendererContextCache.TextureCubeMap_DecReference: no reference found to texture 41"},
        {[&] { cache.Texture3D_DecReference(42); },
         "TGLRendererContextCache.Texture3D_DecReference: no reference found to texture 42"},
        {[&] { cache.TextureVideo_DecReference(reinterpret_cast<TGLVideo3D*>(&cache)); },
         "TGLRendererContextCache.TextureVideo_DecReference: no reference found to texture "},
    };
    for (const auto& row : rows) {
        try {
            row.GiveBack();
            ADD_FAILURE() << "no error: " << row.Message;
        } catch (const EInternalError& e) {
            EXPECT_NE(std::string(e.what()).find(row.Message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ContextCache, OutlineFontsTakenByHoldersGoWithTheLastOne)
{
    TGLRendererContextCache cache;
    TGLOutlineFont& first = cache.OutlineFont_IncReference(OutlineFontSans());
    TGLOutlineFont& second = cache.OutlineFont_IncReference(OutlineFontSans());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&cache.OutlineFont(OutlineFontSans()), &first);
    const GLuint lists = first.ListBase;
    ASSERT_NE(lists, 0u);

    cache.OutlineFont_DecReference(OutlineFontSans());
    EXPECT_EQ(cache.OutlineFontCount(), 1);
    EXPECT_TRUE(glIsList(lists + 'M'));
    cache.OutlineFont_DecReference(OutlineFontSans());
    EXPECT_EQ(cache.OutlineFontCount(), 0);
    EXPECT_FALSE(glIsList(lists + 'M'));
    EXPECT_THROW(cache.OutlineFont_DecReference(OutlineFontSans()), EInternalError);
    // Another font the holders never took is not theirs to give back.
    cache.OutlineFont(OutlineFontSerif());
    EXPECT_THROW(cache.OutlineFont_DecReference(OutlineFontSerif()), EInternalError);
    EXPECT_EQ(cache.OutlineFontCount(), 1);
}
