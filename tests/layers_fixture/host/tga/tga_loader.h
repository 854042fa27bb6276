// Stands for the real loader header in the fixture's tree.
