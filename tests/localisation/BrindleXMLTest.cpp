/*
 * Checks the XML element class from parsing through queries, typed reads and edits to writing and
 * file round trips. An element's text is its raw inner markup, so text and children are two views
 * of the same content, and setting the text parses the children anew. Children are held by shared
 * pointers while the parent link is a plain pointer, which has to be cleared whenever a child
 * leaves its parent or outlives it. Malformed input and unreadable values surface as
 * plk::XmlError, while lookups that find nothing return null or a default.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "localisation/BrindleXML.h"
#include "platform/FileIO.h"

namespace {

using Ptr = BrindleXML::Ptr;

bool IdIsMoo(const BrindleXML& x) { return x.AttributeEquals("id", "moo"); }

TEST(BrindleXML, ParsesAttributesTextAndChildren) {
  BrindleXML xml("<xml><a id='10.5'><c>moo</c></a></xml>");
  Ptr a = xml.GetChild("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetAttribute("id"), "10.5") << "single quotes are accepted";
  EXPECT_FLOAT_EQ(a->GetAttribute<float>("id"), 10.5f);
  EXPECT_EQ(a->Text(), "<c>moo</c>");
  EXPECT_EQ(a->GetChild("c")->Text(), "moo");
  // The root lives on the stack, so parents are compared by address.
  EXPECT_EQ(a->Parent(), &xml);
  EXPECT_EQ(a->GetChild("c")->Parent(), a.get());

  // The new text is parsed at once: the old child c is gone and d takes its place.
  a->SetText("<d>cow</d>");
  ASSERT_EQ(a->NumChildren(), 1);
  EXPECT_EQ(a->GetChildAt(0)->Name(), "d");
  EXPECT_EQ(a->GetChildAt(0)->Text(), "cow");
  EXPECT_EQ(a->Text(), "<d>cow</d>");
}

TEST(BrindleXML, ContentRulesForTextAndChildren) {
  struct Case {
    const char* label;
    const char* xml;
    int children;
    const char* text;  // Text of the root
  };
  // The first content that is neither white space nor a comment decides. Text there leaves no
  // children even if tags follow, as in "word<b/>", while text after a child only ends the
  // parsing, so "<b/>tail" keeps one. The text itself keeps the white space and comments that
  // child parsing skips.
  const Case cases[] = {
      {"empty tag has no text", "<a/>", 0, ""},
      {"empty content has no text", "<a></a>", 0, ""},
      {"children only", "<a><b/><c>x</c></a>", 2, "<b/><c>x</c>"},
      {"white space and comments between children are skipped", "<a>\n <b/><!-- c -->\n <c/>\n</a>", 2,
       "\n <b/><!-- c -->\n <c/>\n"},
      {"leading text ends child parsing", "<a>word<b/></a>", 0, "word<b/>"},
      {"text after children keeps the children", "<a><b/>tail</a>", 1, "<b/>tail"},
      {"ampersands stay escaped", "<a>salt &amp; pepper</a>", 0, "salt &amp; pepper"},
      {"CDATA counts as text", "<a><![CDATA[x<y]]></a>", 0, "<![CDATA[x<y]]>"},
      {"declaration and comment before the element", "<?xml version=\"1.0\"?><!-- c --><a><b/></a>", 1, "<b/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BrindleXML xml(c.xml);
    EXPECT_EQ(xml.Name(), "a");
    EXPECT_EQ(xml.NumChildren(), c.children);
    EXPECT_EQ(xml.Text(), c.text);
  }
}

TEST(BrindleXML, Queries) {
  BrindleXML same("<xml><a><c>moo</c></a><a/></xml>");
  // The index counts from zero among children of that name, not among all children.
  Ptr second = same.GetChild("a", 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second, same.GetChildAt(1));
  EXPECT_TRUE(second->IsLeaf());
  EXPECT_EQ(second->Text(), "");
  EXPECT_EQ(second->ToXMLString(), "<a/>");
  EXPECT_EQ(same.GetChild("a", 2), nullptr);
  EXPECT_EQ(same.GetChildAt(-1), nullptr);
  EXPECT_EQ(same.GetChildAt(2), nullptr);
  EXPECT_EQ(same.GetChildren("a").size(), 2u);

  BrindleXML deep("<xml><a id='moo'><b id='moo'/></a><c id='moo'/><d><e id='moo'/></d></xml>");
  // The search goes in document order and stops descending at a match: b inside a is skipped, but
  // d does not match, so e below it is found.
  std::vector<Ptr> found = deep.FindDeepChildren(IdIsMoo);
  ASSERT_EQ(found.size(), 3u) << "a match's own descendants are not searched";
  EXPECT_EQ(found[0]->Name(), "a");
  EXPECT_EQ(found[1]->Name(), "c");
  EXPECT_EQ(found[2]->Name(), "e");
  EXPECT_EQ(deep.FindDeepChild([](const BrindleXML& x) { return x.NameEquals("e"); })->Name(), "e");
  // Only direct children are looked at, which leaves out e under d.
  EXPECT_EQ(deep.FindChildren(IdIsMoo).size(), 2u);
  Ptr e = deep.FindDeepChild([](const BrindleXML& x) { return x.NameEquals("e"); });
  EXPECT_EQ(e->FindParent([](const BrindleXML& x) { return x.NameEquals("xml"); }), &deep);

  BrindleXML nested("<xml><a id='moo'><b/></a></xml>");
  EXPECT_FALSE(nested.HasAttribute("id"));
  // The extra true widens the question to the descendants; without it only the element itself is
  // asked.
  EXPECT_TRUE(nested.HasAttribute("id", true));
  EXPECT_FALSE(nested.GetChild("a")->AttributeEquals("id", "mooa"));
  EXPECT_TRUE(nested.AttributeEquals("id", "moo", true));
  EXPECT_TRUE(nested.NameEquals("b", true));
  EXPECT_FALSE(nested.NameEquals("b"));
}

TEST(BrindleXML, TypedAttributeReads) {
  BrindleXML xml("<e on='tRuE' off='False' f=' -2.25 ' bad='abc' comma='10,5'/>", "tables/x.xml");
  EXPECT_TRUE(xml.GetAttribute<bool>("on"));
  EXPECT_FALSE(xml.GetAttribute<bool>("off", true));
  EXPECT_TRUE(xml.GetAttribute<bool>("missing", true));
  EXPECT_FLOAT_EQ(xml.GetAttribute<float>("f"), -2.25f);
  // With no default given, a missing attribute reads as the type's zero value.
  EXPECT_FLOAT_EQ(xml.GetAttribute<float>("missing"), 0.0f);
  EXPECT_EQ(xml.GetAttribute<std::string>("bad"), "abc");
  EXPECT_EQ(xml.GetAttribute<std::string>("missing", "dflt"), "dflt");
  // Caught by hand because the message is checked too: it has to name the type, the attribute, the
  // element and the file given to the constructor.
  try {
    xml.GetAttribute<float>("comma");
    FAIL() << "a decimal comma is not a number";
  } catch (const plk::XmlError& error) {
    std::string message = error.what();
    EXPECT_EQ(message.rfind("Expected attribute of type float in [comma] in <e on=", 0), 0u) << message;
    EXPECT_NE(message.find("/> File: tables/x.xml\noriginal exception:"), std::string::npos) << message;
  }
  // A default covers a missing attribute only; one that is present but unreadable throws.
  EXPECT_THROW(xml.GetAttribute<bool>("bad"), plk::XmlError);
}

TEST(BrindleXML, ParsingIntoAnElementAddsToIt) {
  BrindleXML xml("<a k='1' j='2'><b/></a>");
  xml.ParseOutterXML("<z j='3'><c/></z>");
  EXPECT_EQ(xml.Name(), "z");
  // k survives from the first parse, and j keeps its second place but takes the new value 3.
  EXPECT_EQ(xml.ToOutterXMLString(), "<z k=\"1\" j=\"3\"/>") << "same name overwritten in place";
  EXPECT_EQ(xml.NumChildren(), 2) << "children are appended";
  xml.SetText("");
  EXPECT_TRUE(xml.IsLeaf()) << "setting the text replaces the children";
  EXPECT_EQ(xml.Text(), "") << "and leaves no stale text";
}

TEST(BrindleXML, ChangesToAttributesAndChildren) {
  BrindleXML xml("<r z='1' a='2'/>");
  xml.SetAttribute("z", 5);
  xml.SetAttribute("m", 1.5f);
  xml.SetAttribute("t", true);
  xml.SetAttribute("s", "text");
  xml.SetAttribute("d", 2.5);
  // Changed attributes keep their place and new ones follow in the order they were set, whereas
  // the name list below is sorted.
  EXPECT_EQ(xml.ToOutterXMLString(), "<r z=\"5\" a=\"2\" m=\"1.5\" t=\"True\" s=\"text\" d=\"2.5\"/>");
  EXPECT_EQ(xml.GetAttributeNames(), (std::vector<std::string>{"a", "d", "m", "s", "t", "z"}));

  auto x = std::make_shared<BrindleXML>("<x/>");
  auto y = std::make_shared<BrindleXML>("<y/>");
  xml.AddChild(x);
  xml.AddChild(y);
  // Adding x again first takes it out of [x, y], which gives [y, x].
  xml.AddChild(x);
  ASSERT_EQ(xml.NumChildren(), 2) << "a child added twice is listed once, at the end";
  EXPECT_EQ(xml.GetChildAt(1), x);
  xml.AddChildAt(0, x);
  EXPECT_EQ(xml.GetChildAt(0), x);
  // Taking y out leaves one child, so only 0 and 1 would be valid. The failed call must still
  // leave y in the list.
  EXPECT_THROW(xml.AddChildAt(3, y), std::out_of_range) << "the index counts the list after the removal";
  EXPECT_EQ(xml.NumChildren(), 2) << "a rejected insert changes nothing";
  // Removing at an index outside the list does nothing, unlike inserting there.
  xml.RemoveChildAt(7);
  xml.RemoveChild(y);
  EXPECT_EQ(y->Parent(), nullptr);
  EXPECT_EQ(xml.NumChildren(), 1);
  xml.RemoveChildren();
  EXPECT_EQ(x->Parent(), nullptr);
  EXPECT_TRUE(xml.IsLeaf());

  {
    // The inner scope destroys the holder while y is still owned outside it.
    BrindleXML holder("<h/>");
    holder.AddChild(y);
    EXPECT_EQ(y->Parent(), &holder);
  }
  EXPECT_EQ(y->Parent(), nullptr) << "a child outliving its parent does not point at it";
}

TEST(BrindleXML, WritesIndentedXml) {
  BrindleXML xml("<xml><a><b/></a></xml>");
  EXPECT_EQ(xml.ToXMLString(), "<xml>\n   <a>\n      <b/>\n   </a>\n</xml>");
  EXPECT_EQ(xml.ToString(), xml.ToXMLString(0));
  // The outer form writes the element's own tag without its children; the inner form writes the
  // children without the tag, starting at no indent.
  EXPECT_EQ(xml.ToOutterXMLString(), "<xml/>");
  EXPECT_EQ(xml.ToInnerXMLString(), "<a>\n   <b/>\n</a>");
  // The argument is the starting depth, at three spaces a level.
  EXPECT_EQ(xml.GetChild("a")->ToXMLString(1), "   <a>\n      <b/>\n   </a>");
  EXPECT_EQ(BrindleXML("<v>Level {number}</v>").ToXMLString(), "<v>Level {number}</v>");
}

TEST(BrindleXML, LoadSaveRoundTripPrettyPrintsAndKeepsValues) {
  // The process id keeps test processes running at the same time out of each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plk_xml_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "t.xml").string();
  ASSERT_TRUE(plk::FileIO::WriteAtomic(path, std::string("<t><e q='say \"hi\" &amp; &lt;go&gt;'>\xE7\x8C\xAB</e></t>")));
  Ptr loaded = BrindleXML::Load(path);
  EXPECT_EQ(loaded->FilePath(), path);
  EXPECT_EQ(loaded->GetChild("e")->FilePath(), path) << "children inherit the file path";
  BrindleXML::Save(path, *loaded);
  // Values are written in double quotes, so inner double quotes become references. An element
  // holding only text stays on one line, since added white space would change its text.
  EXPECT_EQ(*plk::FileIO::ReadText(path), "<t>\n   <e q=\"say &quot;hi&quot; &amp; &lt;go&gt;\">\xE7\x8C\xAB</e>\n</t>");
  Ptr again = BrindleXML::Load(path);
  EXPECT_EQ(again->GetChild("e")->GetAttribute("q"), "say \"hi\" & <go>") << "a saved tree reads back the same";

  // Line feeds, carriage returns and tabs in a value are written as references: raw, a reader
  // would hand them back as spaces.
  loaded->GetChild("e")->SetAttribute("q", "two\nlines\r\nand\ta tab");
  BrindleXML::Save(path, *loaded);
  EXPECT_NE(plk::FileIO::ReadText(path)->find("q=\"two&#10;lines&#13;&#10;and&#9;a tab\""), std::string::npos);
  EXPECT_EQ(BrindleXML::Load(path)->GetChild("e")->GetAttribute("q"), "two\nlines\r\nand\ta tab");

  EXPECT_THROW(BrindleXML::Load((dir / "missing.xml").string()), std::runtime_error);
  // Saving does not create missing folders.
  EXPECT_THROW(BrindleXML::Save((dir / "no/such/dir.xml").string(), *loaded), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST(BrindleXML, MalformedXmlRaisesTheReadersError) {
  const char* cases[] = {"<a><b></a>", "<a>", "", "plain words", "<a x=1/>"};
  for (const char* xml : cases) {
    SCOPED_TRACE(xml);
    EXPECT_THROW(BrindleXML{std::string(xml)}, plk::XmlError);
  }
  BrindleXML a("<a><b/></a>");
  EXPECT_THROW(a.SetText("<d>cow"), plk::XmlError);

  std::string deep;
  // The tags are balanced, so depth alone is the reason for the refusal.
  for (int i = 0; i < 2000; ++i) deep += "<n>";
  for (int i = 0; i < 2000; ++i) deep += "</n>";
  // The braces matter: with parentheses this statement would declare a new variable called deep.
  EXPECT_THROW(BrindleXML{deep}, plk::XmlError) << "nesting past the reader's depth limit is refused, not recursed";

  // Each entity holds ten of the one before, so l9 would expand to 10^9 copies of "lol", about
  // three billion characters. It is used in both an attribute and the content.
  std::string laughs = "<!DOCTYPE l [<!ENTITY l0 'lol'>";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "'>";
  }
  laughs += "]><l a='&l9;'>&l9;</l>";
  EXPECT_THROW(BrindleXML{laughs}, plk::XmlError) << "entity expansion that explodes is refused";
}

TEST(BrindleXML, ExternalEntitiesAreNeverLoaded) {
  std::string text;
  // Both outcomes pass: the reader may refuse the document, leaving the text empty, or return text
  // without the file's content.
  try {
    text = BrindleXML("<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><r>&e;</r>").Text();
  } catch (const plk::XmlError&) {
  }
  EXPECT_EQ(text.find("root:"), std::string::npos) << text;
}

}  // namespace
