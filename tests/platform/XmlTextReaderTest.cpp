/*
 * Feeds short documents held in memory to the pull reader and checks each position it stops at.
 * The first test walks one document from the root's start tag to the end of input, so every step
 * depends on where the previous read left the reader. The second runs broken documents until the
 * reader throws.
 */
#include <gtest/gtest.h>

#include "platform/XmlTextReader.h"

namespace plk {

TEST(XmlTextReader, PullsElementsAttributesAndMarkup) {
  XmlTextReader reader(
      "<?xml version='1.0'?><!-- head --><root a='1' b=\"x &amp; y\">\n  <item>caf\xC3\xA9 &amp; \xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB</item>"
      "<empty/><ns:tag/></root>");
  ASSERT_TRUE(reader.IsStartElement());
  EXPECT_EQ(reader.Name(), "root");
  ASSERT_EQ(reader.AttributeCount(), 2);
  EXPECT_EQ(reader.AttributeAt(0).name, "a");
  EXPECT_EQ(reader.AttributeAt(0).value, "1");
  // Attribute values come back with entities resolved, unlike the inner markup read below, which
  // keeps them escaped.
  EXPECT_EQ(reader.AttributeAt(1).value, "x & y");
  EXPECT_EQ(reader.Name(), "root") << "reading an attribute stays on the element";

  ASSERT_TRUE(reader.Read());
  ASSERT_TRUE(reader.IsStartElement()) << "white space between elements is skipped";
  EXPECT_EQ(reader.Name(), "item");
  EXPECT_EQ(reader.ReadInnerXml(), "caf\xC3\xA9 &amp; \xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB")
      << "UTF-8 stays as is and markup characters stay escaped";
  ASSERT_TRUE(reader.IsStartElement()) << "an inner read leaves the reader after the element";
  EXPECT_TRUE(reader.IsEmptyElement());
  EXPECT_EQ(reader.ReadOuterXml(), "<empty/>");
  ASSERT_TRUE(reader.IsStartElement());
  EXPECT_EQ(reader.Name(), "ns:tag") << "a prefix stays part of the name";
  reader.Read();
  // The reader has left the empty ns:tag, so what remains is the closing tag of root.
  EXPECT_EQ(reader.MoveToContent(), XmlNodeType::EndElement);
  EXPECT_FALSE(reader.Read());
  EXPECT_TRUE(reader.EndOfInput());
}

TEST(XmlTextReader, MalformedInputThrowsTheParsersMessageAndStaysFailed) {
  struct Case {
    const char* label;
    const char* xml;
    const char* fragment;  // part of libxml2's own message
  };
  const Case cases[] = {
      {"mismatched tags", "<a><b></a>", "mismatch"},
      {"unclosed element", "<a><b>text</b>", "(line 1, column"},
      {"empty document", "", "empty"},
      {"not XML at all", "hello", "Document is empty"},
      {"undefined entity", "<a>&nope;</a>", "nope"},
      {"unquoted attribute", "<a id=1/>", "AttValue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    XmlTextReader reader(c.xml);
    std::string message;
    try {
      // Either call may meet the error first, so both sit inside the try. Without a throw the
      // message stays empty and the search below fails.
      while (reader.Read()) {
        if (reader.IsStartElement()) reader.ReadInnerXml();
      }
    } catch (const XmlError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    // The failure must repeat, or a caller that caught the first error could take a false result
    // for a normal end of input.
    EXPECT_THROW(reader.Read(), XmlError);
  }
}

}  // namespace plk
