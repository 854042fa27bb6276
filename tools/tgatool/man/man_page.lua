-- Cuts one man page out of the tgatool manual (docs/tgatool.md), so that the
-- manual and the man pages are one text. The metadata field `command` says
-- which page: empty for tgatool(1), which takes everything but the commands'
-- own sections, or a command's name for tgatool-NAME(1), which takes the
-- section headed "tgatool NAME: what it does" with its subsections raised to
-- man sections. Links become their text: the pages they name are files of
-- the source tree, not man pages.

local stringify = pandoc.utils.stringify

local function command_of(header)
  return stringify(header.content):match("^tgatool (%a+):")
end

local function upper_header(level, header)
  return pandoc.Header(level, pandoc.utils.stringify(header.content):upper())
end

-- text as words apart by spaces, which man may break a line at.
local function paragraph(text)
  local inlines = pandoc.List()
  for word in text:gmatch("%S+") do
    if #inlines > 0 then inlines:insert(pandoc.Space()) end
    inlines:insert(pandoc.Str(word))
  end
  return pandoc.Para(inlines)
end

-- The manual's sections at level 2, each with the blocks below it.
local function sections_of(blocks)
  local intro, sections = {}, {}
  for _, block in ipairs(blocks) do
    if block.t == "Header" and block.level == 2 then
      table.insert(sections, {header = block, blocks = {}})
    elseif block.t == "Header" and block.level == 1 then
      -- the manual's title, which the page's NAME says instead
    elseif #sections == 0 then
      table.insert(intro, block)
    else
      table.insert(sections[#sections].blocks, block)
    end
  end
  return intro, sections
end

local function title_of(blocks)
  for _, block in ipairs(blocks) do
    if block.t == "Header" and block.level == 1 then
      return stringify(block.content):match("^[^:]+: (.*)$")
    end
  end
end

local function see_also(commands, except)
  local pages = {}
  if except ~= "" then table.insert(pages, "tgatool(1)") end
  for _, name in ipairs(commands) do
    if name ~= except then table.insert(pages, "tgatool-" .. name .. "(1)") end
  end
  return {pandoc.Header(1, "SEE ALSO"), paragraph(table.concat(pages, ", "))}
end

-- A table as a list of its first column's entries, each followed by the
-- rest of its row: man's tables cannot wrap a long first column, and the
-- manual's tables are all lists of that kind.
local function table_as_definitions(table_block)
  local simple = pandoc.utils.to_simple_table(table_block)
  local items = {}
  for _, row in ipairs(simple.rows) do
    local rest = pandoc.List()
    for column = 2, #row do
      local inlines = pandoc.utils.blocks_to_inlines(row[column])
      if #inlines > 0 then
        if #rest > 0 then rest:extend({pandoc.Str(":"), pandoc.Space()}) end
        rest:extend(inlines)
      end
    end
    table.insert(items, {row[1][1].content, {pandoc.Plain(rest)}})
  end
  return pandoc.DefinitionList(items)
end

function Pandoc(doc)
  local command = doc.meta.command and stringify(doc.meta.command) or ""
  local intro, sections = sections_of(doc.blocks)
  local commands = {}
  for _, section in ipairs(sections) do
    table.insert(commands, command_of(section.header))
  end

  local page = {pandoc.Header(1, "NAME")}
  if command == "" then
    table.insert(page, paragraph("tgatool - " .. title_of(doc.blocks)))
    table.insert(page, pandoc.Header(1, "DESCRIPTION"))
    for _, block in ipairs(intro) do table.insert(page, block) end
  end
  for _, section in ipairs(sections) do
    local own = command_of(section.header)
    local wanted = (command == "" and own == nil) or own == command
    -- The manual's "See also" names files; the pages' own list replaces it.
    if stringify(section.header.content) == "See also" then wanted = false end
    if wanted then
      if own then
        local what = stringify(section.header.content):match(": (.*)$")
        table.insert(page, paragraph("tgatool-" .. own .. " - " .. what))
      else
        table.insert(page, upper_header(1, section.header))
      end
      for _, block in ipairs(section.blocks) do
        if block.t == "Header" then
          table.insert(page, upper_header(own and 1 or 2, block))
        else
          table.insert(page, block)
        end
      end
    end
  end
  for _, block in ipairs(see_also(commands, command)) do table.insert(page, block) end

  local name = command == "" and "tgatool" or "tgatool-" .. command
  doc.meta.title = pandoc.MetaString(name:upper())
  doc.meta.section = pandoc.MetaString("1")
  doc.meta.header = pandoc.MetaString("tgatool manual")
  return pandoc.Pandoc(page, doc.meta):walk({
    Link = function(link) return link.content end,
    Table = table_as_definitions,
  })
end
