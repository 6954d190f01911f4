#include "viewer/engine/base/xml_utils.h"

#include "tests/platform/scratch_folder.h"
#include "tests/viewer/engine/base/base_test_support.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/urls.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<pugi::xml_document> Parse(const std::string& text)
{
    return ReadXMLText(text, "test");
}

TEST(XmlUtilsTest, AttributesAreFoundByExactNameAndConverted)
{
    auto doc = Parse("<e name=\"K\xc3\xbc"
                     "che\" n=\"-12\" f=\"2.5e1\" s=\"+0.25\" comma=\"1,5\" big=\"2147483648\"/>");
    pugi::xml_node e = doc->document_element();

    std::string text = "untouched";
    EXPECT_TRUE(DOMGetAttribute(e, "name", text));
    EXPECT_EQ(text,
              "K\xc3\xbc"
              "che");
    text = "untouched";
    EXPECT_FALSE(DOMGetAttribute(e, "Name", text));
    EXPECT_EQ(text, "untouched");

    std::int32_t i = 7;
    EXPECT_TRUE(DOMGetIntegerAttribute(e, "n", i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(DOMGetIntegerAttribute(e, "missing", i));
    EXPECT_EQ(i, -12);
    long double f = 0;
    EXPECT_TRUE(DOMGetFloatAttribute(e, "f", f));
    EXPECT_EQ(f, 25.0L);
    float s = 0;
    EXPECT_TRUE(DOMGetSingleAttribute(e, "s", s));
    EXPECT_EQ(s, 0.25f);

    EXPECT_EQ(MessageOf<EConvertError>([&] { DOMGetSingleAttribute(e, "comma", s); }), "\"1,5\" is an invalid float");
    EXPECT_EQ(MessageOf<EConvertError>([&] { DOMGetIntegerAttribute(e, "f", i); }), "\"2.5e1\" is an invalid integer");
    EXPECT_THROW(DOMGetIntegerAttribute(e, "big", i), EConvertError);
}

TEST(XmlUtilsTest, ChildElementMustBeUniqueWhenRequired)
{
    auto doc = Parse("<p><a/>text<b/><B/><b/><!-- a --></p>");
    pugi::xml_node p = doc->document_element();
    EXPECT_STREQ(DOMGetChildElement(p, "a", true).name(), "a");
    EXPECT_STREQ(DOMGetChildElement(p, "B", false).name(), "B");
    EXPECT_FALSE(DOMGetChildElement(p, "b", false));
    EXPECT_FALSE(DOMGetChildElement(p, "c", false));
    EXPECT_EQ(MessageOf<EDOMChildElementError>([&] { DOMGetChildElement(p, "b", true); }),
              "Child \"b\" occurs more than once");
    EXPECT_EQ(MessageOf<EDOMChildElementError>([&] { DOMGetChildElement(p, "c", true); }), "Child \"c\" not found");
}

TEST(XmlUtilsTest, TextDataJoinsTextNodesOnly)
{
    auto doc = Parse("<r><t>one<!-- note --> two</t><c><![CDATA[hidden]]></c><x>a<y/></x><m>a &amp; &#228;</m></r>");
    pugi::xml_node r = doc->document_element();
    EXPECT_EQ(DOMGetTextData(r.child("t")), "one two");
    EXPECT_EQ(DOMGetTextData(r.child("c")), "");
    EXPECT_EQ(DOMGetTextData(r.child("m")), "a & \xc3\xa4");
    EXPECT_EQ(MessageOf<Exception>([&] { DOMGetTextData(r.child("x")); }),
              "Child elements not allowed within element <x>");
}

TEST(XmlUtilsTest, IteratorsWalkChildElementsAndCDataSections)
{
    auto doc = Parse("<p>t<a i=\"1\"/><b/><!--c--><a i=\"2\"/><![CDATA[one]]>x<![CDATA[two]]></p>");
    pugi::xml_node p = doc->document_element();

    std::string names;
    TXMLElementIterator all(p);
    while (all.GetNext())
        names += all.Current().name();
    EXPECT_EQ(names, "aba");

    std::string indices;
    TXMLElementFilteringIterator onlyA(p, "a");
    while (onlyA.GetNext())
        indices += onlyA.Current().attribute("i").value();
    EXPECT_EQ(indices, "12");
    EXPECT_FALSE(onlyA.GetNext());

    TXMLElementFilteringIterator none(p, "A");
    EXPECT_FALSE(none.GetNext());

    std::string sections;
    TXMLCDataIterator cdata(p);
    while (cdata.GetNext())
        sections += cdata.Current() + ";";
    EXPECT_EQ(sections, "one;two;");
}

TEST(XmlUtilsTest, DocumentTypeAndExternalEntitiesAreNotRead)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string secret = folder.Write("secret.txt", "SECRET");
    auto doc = Parse("<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY x SYSTEM \"file://" + secret
                     + "\">\n<!ENTITY y \"expanded\">\n]>\n<r a=\"&y;\">&x;&y;</r>");
    pugi::xml_node r = doc->document_element();
    EXPECT_EQ(DOMGetTextData(r), "&x;&y;");
    EXPECT_STREQ(r.attribute("a").value(), "&y;");
}

TEST(XmlUtilsTest, DocumentRoundTripsThroughUrlsInUtf8)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string url = FilenameToURISafe(folder / "a b.xml");
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("CONFIG");
    root.append_child("room").append_attribute("name").set_value("K\xc3\xbc"
                                                                 "che <1> & \"2\"");
    URLWriteXML(doc, url);
    std::string written = mirvale_test::ReadBytes(folder / "a b.xml");
    EXPECT_EQ(written.substr(0, 5), "<?xml");
    EXPECT_NE(written.find("K\xc3\xbc"
                           "che"),
              std::string::npos);

    std::unique_ptr<pugi::xml_document> read;
    URLReadXML(read, url);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->document_element().child("room").attribute("name").value(),
                 "K\xc3\xbc"
                 "che <1> & \"2\"");

    // Latin-1 files are read as UTF-8 text too.
    folder.Write("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v=\"\xe4\"/>");
    URLReadXML(read, folder / "latin.xml");
    EXPECT_STREQ(read->document_element().attribute("v").value(), "\xc3\xa4");
}

TEST(XmlUtilsTest, ReadingErrorsLeaveNoDocument)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string broken = folder.Write("broken.xml", "<r><a></r>");
    std::unique_ptr<pugi::xml_document> doc = std::make_unique<pugi::xml_document>();
    EXPECT_THROW(URLReadXML(doc, broken), EXMLReadError);
    EXPECT_EQ(doc, nullptr);
    doc = std::make_unique<pugi::xml_document>();
    EXPECT_THROW(URLReadXML(doc, "http://host/a.xml"), EDownloadError);
    EXPECT_EQ(doc, nullptr);
}

}  // namespace
