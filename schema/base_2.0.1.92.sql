-- Voranta job database, schema 2.0.1.92: the base that the upgrade scripts build on.
-- Settings columns left null load as their factory values; the program stores them on first use.

CREATE TABLE [Project] (
    [ProjectID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Name] VARCHAR(50),
    [Note] TEXT,
    [Create_Date] DATETIME,
    [Modified_Date] DATETIME,
    [Bits] INTEGER
);
CREATE UNIQUE INDEX [Project_Name] ON [Project] ([Name]);
INSERT INTO [Project] ([ProjectID], [Name], [Note], [Create_Date], [Modified_Date], [Bits])
    VALUES (1, 'Default', '', strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'),
            strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), 0);

CREATE TABLE [Defaults] (
    [Kerf] REAL,
    [TrimSheets] REAL,
    [TrimParts] REAL,
    [SmallArea] REAL,
    [DisplayUnits] INTEGER,
    [PrintColor] BOOLEAN,
    [ShowDescriptions] BOOLEAN,
    [ShowProgressBar] BOOLEAN,
    [ColorRotatedParts] BOOLEAN,
    [PartColor] INTEGER,
    [RotatedColor] INTEGER,
    [SelectedColor] INTEGER,
    [Strategy] INTEGER,
    [DefaultPlan] INTEGER,
    [Layout] INTEGER,
    [Layout2] INTEGER,
    [View] INTEGER,
    [DefaultWidth] REAL,
    [DefaultHeight] REAL,
    [CheckUpdates] BOOLEAN,
    [AutoAddSheets] BOOLEAN,
    [ImportName] TEXT,
    [ShowImport] BOOLEAN,
    [OptimizeOnOpen] BOOLEAN,
    [ProjectName] TEXT,
    [Version] TEXT,
    [ShowCaptions] BOOLEAN
);
INSERT INTO [Defaults] ([ProjectName], [Version]) VALUES ('Default', '2.0.1.92');

CREATE TABLE [Parts] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [ProjectID] INTEGER,
    [PartID] TEXT,
    [Quantity] INTEGER,
    [Thickness] TEXT,
    [Width] TEXT,
    [Length] TEXT,
    [TH] REAL,
    [WD] REAL,
    [HT] REAL,
    [MaterialID] INTEGER,
    [SavedMaterial] TEXT,
    [Edging] TEXT,
    [MoreEdging] TEXT,
    [Rotate] INTEGER,
    [Cabinet] TEXT,
    [CabNum] INTEGER,
    [CabType] INTEGER,
    [FrameType] INTEGER,
    [PartType] INTEGER,
    [Description] TEXT,
    [Note] TEXT,
    [Model] TEXT,
    [Job] TEXT,
    [ShortCode] TEXT,
    [Version] INTEGER,
    [Option] BOOLEAN,
    [Flag] BOOLEAN,
    [Base] BOOLEAN,
    [Rule] TEXT,
    [Stretchers] TEXT,
    [Corners] TEXT,
    [Drawers] TEXT,
    [Doors] TEXT,
    [Fixed] TEXT,
    [Shelves] TEXT,
    [Pullouts] TEXT,
    [Gaps] TEXT,
    [Tall] TEXT,
    [Legs] TEXT,
    [Hinges] TEXT,
    [Clusters] TEXT,
    [Values] TEXT
);

CREATE TABLE [Material] (
    [MaterialID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Material] VARCHAR(50),
    [Width] VARCHAR(10),
    [Length] VARCHAR(10),
    [Thickness] VARCHAR(10),
    [Kerf] VARCHAR(10),
    [WD] REAL,
    [HT] REAL,
    [TH] REAL,
    [KF] REAL,
    [Cost] INTEGER,
    [HasGrain] BOOLEAN,
    [Note] VARCHAR(400)
);

CREATE TABLE [Partial] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [MaterialID] INTEGER,
    [Width] VARCHAR(50),
    [Length] VARCHAR(50),
    [WD] REAL,
    [HT] REAL,
    [Quantity] INTEGER,
    [Note] TEXT
);

CREATE TABLE [Rotation] (
    [ID] INTEGER PRIMARY KEY,
    [Name] TEXT
);
INSERT INTO [Rotation] ([ID], [Name]) VALUES
    (0, 'Follow Grain'), (1, 'Never Rotate'), (2, 'Can Rotate'), (3, 'Must Rotate');

CREATE TABLE [Edging] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Code] VARCHAR(10),
    [FullName] VARCHAR(50),
    [Description] VARCHAR(50),
    [Thickness] TEXT,
    [TH] REAL,
    [Extra] TEXT,
    [LEN] REAL,
    [Cost] INTEGER,
    [Color] INTEGER
);

CREATE TABLE [Plan] (
    [ProjectID] INTEGER,
    [MaterialID] INTEGER,
    [Strategy] INTEGER,
    [SortBy] INTEGER,
    [Level1] INTEGER,
    [Level2] INTEGER,
    [Merge] BOOLEAN,
    [Window] INTEGER
);
CREATE UNIQUE INDEX [Plan_Material] ON [Plan] ([ProjectID], [MaterialID]);

CREATE TABLE [Import] (
    [Name] TEXT,
    [HasColHeader] BOOLEAN,
    [Defs] TEXT,
    [Maps] TEXT,
    [Units] INTEGER,
    [Delimiter] TEXT
);
CREATE UNIQUE INDEX [Import_Name] ON [Import] ([Name]);

-- Label choices of part types 0 to 37.
CREATE TABLE [Labels] (
    [ID] INTEGER PRIMARY KEY,
    [Label] INTEGER,
    [X] TEXT,
    [Y] TEXT,
    [Code] TEXT
);
WITH RECURSIVE [t]([n]) AS (SELECT 0 UNION ALL SELECT [n] + 1 FROM [t] WHERE [n] < 37)
    INSERT INTO [Labels] ([ID], [Label], [X], [Y], [Code]) SELECT [n], 0, '0', '0', '' FROM [t];

CREATE TABLE [Rules] (
    [Name] TEXT,
    [ID] INTEGER PRIMARY KEY,
    [Note] TEXT
);
CREATE UNIQUE INDEX [Rules_Name] ON [Rules] ([Name] COLLATE NOCASE);
INSERT INTO [Rules] ([Name], [ID], [Note]) VALUES ('default', 1, '');

-- One row per rule set; every column but ID is a packed item string.
CREATE TABLE [DxfGroup] (
    [ID] INTEGER PRIMARY KEY,
    [Shelves] TEXT,
    [BlindDado] TEXT,
    [BackDado] TEXT,
    [Rules] TEXT,
    [Construction] TEXT,
    [Dowels] TEXT,
    [Minifix] TEXT,
    [Rafix] TEXT,
    [Miscellaneous] TEXT,
    [HingeMounting] TEXT,
    [ThirdHole] TEXT,
    [CupHinge] TEXT,
    [DoorMounting] TEXT,
    [Hangers] TEXT,
    [Legs] TEXT
);
INSERT INTO [DxfGroup] ([ID], [Shelves], [BlindDado], [BackDado], [Rules], [Construction], [Dowels], [Minifix], [Rafix], [Miscellaneous], [HingeMounting], [ThirdHole], [CupHinge], [DoorMounting], [Hangers], [Legs]) VALUES (1,
    '8,5,32,128,128,37|-42,128,128,37|-42,3,-1,2000,1,300',
    '0,0,0,0,0,,1,0,1,0,0,0,0,0,1,0,0,0,0,0,0,0,0,8,26,26,0,0,0,0,26,26',
    '0,0,0,0,0,0,0,1,0,0,0,0,0,0',
    '',
    '0,5,0,0,32|-32,32|-32,32|-32,32|-32,32|96,32|96,32|96,-1,-5|-5|-5,-5|-5|5,1,0,32|96',
    '0,8,0,64|-64,64|-64,64|-64,64|-64,64,32|96,64,-5|-5|-5,-5|-5|5,1,64',
    '0,15,24,32|-32,32,32|-32|c1,1,32|-32,32|-32,32|-32,32|-32',
    '0,20,8.5,32|-32,32|-32,32|-32|c1,0,10,32,1,1,32|-32,32|-32,0,32|-32,0,32|-32',
    ',,0,,18,18,,,0,0,0,0,0,1,0,0,1,450,200',
    '0,35,32,37,48,48,48,48,48,1',
    '0,3.2,26,1',
    '0,35,23,1000,1',
    '13,8,45,9.5,1',
    '0,10,42.5,-46|-78,48,25,12,20,85,1',
    '12,15,,,,,,1,,0');

CREATE TABLE [Global] (
    [ID] INTEGER PRIMARY KEY,
    [Rules] TEXT
);
INSERT INTO [Global] ([ID], [Rules]) VALUES (1, '1,1.5,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,(null),(null),(null),0,0');

CREATE TABLE [LayerNames] (
    [ID] INTEGER PRIMARY KEY,
    [Name] TEXT
);
INSERT INTO [LayerNames] ([ID], [Name]) VALUES
    (0, 'Box_Parts'),
    (1, 'Box_Blind_Dado'),
    (2, 'Blind_Tenon'),
    (3, 'Back_Dado'),
    (4, 'Shelf_Holes'),
    (5, 'Hinge_Holes'),
    (6, '3rd_Hinge_Hole'),
    (7, 'Pocket_Screws_for_Backs'),
    (8, 'Construction_Holes'),
    (9, 'Dowel_Holes'),
    (10, 'Shelf_Holes_for_Mid_Partition'),
    (11, '11'),
    (12, '12'),
    (13, '13'),
    (14, '14'),
    (15, '15'),
    (16, 'Cup_Hinges'),
    (17, 'Cup_Fastner'),
    (18, 'Rafix_Dowel'),
    (19, 'Sheet'),
    (20, 'MiniFix'),
    (21, 'RaFix'),
    (22, 'Horizontal_Construction_Holes'),
    (23, 'Horizontal_Dowel_Holes'),
    (24, '24'),
    (25, 'Score'),
    (26, 'Legs'),
    (27, 'Hangers'),
    (28, 'Hanger_Notch'),
    (29, 'Labels'),
    (30, '30'),
    (31, '31'),
    (32, 'Separate_Combined_Vertical'),
    (33, 'Separate_Combined'),
    (34, 'Side_Pilot_Holes'),
    (35, 'Back_Pilot_Holes'),
    (36, 'Closets'),
    (37, 'Rafix_Bolt_for_Backs'),
    (38, 'Rafix_Tenon_for_Backs'),
    (39, '39');
